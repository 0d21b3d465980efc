// Comma-separated values as spreadsheets write them: quoted cells with "" for a quote, line breaks
// inside quotes, CRLF or LF, a UTF-8 byte order mark, and ";" in place of "," where a spreadsheet
// in a Catalan or Spanish locale writes that.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace camins::tool {

using CsvRow = std::vector<std::string>;

class CsvTable {
 public:
  // The rows, or nothing with `error` (a quote left open, say) and its row number from 1.
  static std::optional<std::vector<CsvRow>> Parse(const std::string& text, std::string& error);
  // Rows joined by CRLF, each cell quoted when it must be. A cell a spreadsheet would run as a
  // formula (=, +, -, @ first) gets a ' before it, which Parse's caller takes away again.
  static std::string Write(const std::vector<CsvRow>& rows);
  // The cell without the ' that Write put before a formula-like text.
  static std::string Unguarded(const std::string& cell);
};

}  // namespace camins::tool
