/*
 * Turns CSV text into rows of cells and back. Reading makes one pass to choose the separator from
 * the first line and a second, character by character, to fill the rows; writing uses commas and
 * CRLF. The ' guard put on formula-like cells when writing is not undone when reading: the caller
 * passes cells through Unguarded.
 */
#include "CsvTable.h"

#include <algorithm>

namespace camins::tool {

namespace {

bool FormulaLike(const std::string& cell) {
  return !cell.empty() && std::string("=+-@\t\r").find(cell[0]) != std::string::npos;
}

}  // namespace

std::optional<std::vector<CsvRow>> CsvTable::Parse(const std::string& input, std::string& error) {
  std::string text = input.rfind("\xEF\xBB\xBF", 0) == 0 ? input.substr(3) : input;
  // The separator is the one the first line has more of, outside quotes.
  std::size_t commas = 0, semicolons = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '\n' || c == '\r')) break;
    if (!quoted && c == ',') ++commas;
    if (!quoted && c == ';') ++semicolons;
  }
  // A tie, as in a file of one column, falls to the comma.
  const char separator = semicolons > commas ? ';' : ',';

  std::vector<CsvRow> rows;
  CsvRow row;
  std::string cell;
  bool inQuotes = false, wasQuoted = false, any = false;
  auto endCell = [&] {
    row.push_back(std::move(cell));
    cell.clear();
    wasQuoted = false;
  };
  auto endRow = [&] {
    endCell();
    rows.push_back(std::move(row));
    row.clear();
    any = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inQuotes) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        inQuotes = false;
      } else {
        cell += c;
      }
      continue;
    }
    any = true;
    // A quote opens a quoted cell only at its very start; later it is plain text, so 5" stays 5".
    if (c == '"' && cell.empty() && !wasQuoted) {
      inQuotes = wasQuoted = true;
    } else if (c == separator) {
      endCell();
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
    } else {
      cell += c;
    }
  }
  if (inQuotes) {
    error = "fila " + std::to_string(rows.size() + 1) + ": unes cometes (\") no es tanquen";
    return std::nullopt;
  }
  // Closes a last row that has no line break. After a final line break `any` is false again, so
  // "a\n" gives one row, not two.
  if (any || !cell.empty() || !row.empty()) endRow();
  return rows;
}

std::string CsvTable::Write(const std::vector<CsvRow>& rows) {
  std::string out;
  for (const CsvRow& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      std::string cell = FormulaLike(row[i]) ? "'" + row[i] : row[i];
      // A ; is quoted too, because Parse counts separators outside quotes and could otherwise take
      // it for the separator.
      bool quote = cell.find_first_of(",;\"\r\n") != std::string::npos ||
                   (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
      if (i) out += ',';
      if (!quote) {
        out += cell;
        continue;
      }
      out += '"';
      for (char c : cell) out += c == '"' ? std::string("\"\"") : std::string(1, c);
      out += '"';
    }
    out += "\r\n";
  }
  return out;
}

std::string CsvTable::Unguarded(const std::string& cell) {
  // '=1 becomes =1, but 'hello keeps its ', since what follows it is not formula-like.
  if (cell.size() >= 2 && cell[0] == '\'' && FormulaLike(cell.substr(1))) return cell.substr(1);
  return cell;
}

}  // namespace camins::tool
