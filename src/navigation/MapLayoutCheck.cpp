// Builds the author's Node network from a layout, completes it two-way, and searches it from the
// first point: what the game's waypoints would do at start-up, without a scene.
#include "navigation/MapLayoutCheck.h"

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "navigation/MapLayoutError.h"
#include "navigation/Node.h"

namespace camins {

namespace {

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// The layout's network as Nodes; a name given twice keeps its first marker.
struct Network {
  // Held by pointer so that each Node keeps its address while the vector grows; byName and the
  // neighbour lists store raw pointers to them. Index i matches waypoint i of the layout.
  std::vector<std::unique_ptr<Node>> nodes;  // in layout order
  std::map<std::string, Node*> byName;

  // Works in passes: all Nodes are made before any link, so a marker may list one that comes later
  // in the file, and the lists are filled before CompleteNeighbors runs.
  explicit Network(const MapLayout& layout) {
    for (const WaypointLayout& w : layout.waypoints) {
      nodes.push_back(std::make_unique<Node>());
      nodes.back()->playerPos = w.standingPoint;
      nodes.back()->ID = w.QuizPointId().value_or(-1);
      byName.emplace(w.name, nodes.back().get());
    }
    for (std::size_t i = 0; i < layout.waypoints.size(); ++i)
      for (const auto& entry : layout.waypoints[i].neighbors) {
        // An empty entry and an unknown name both become a null neighbour, which keeps the places
        // of the others.
        auto it = entry ? byName.find(*entry) : byName.end();
        nodes[i]->neighbors.push_back(it == byName.end() ? nullptr : it->second);
      }
    for (auto& n : nodes) n->CompleteNeighbors();
  }
};

}  // namespace

// Collects every fault instead of stopping at the first; an empty result means the layout passed.
std::vector<std::string> MapLayoutCheck::Faults(const MapLayout& layout) {
  std::vector<std::string> faults;
  const int count = static_cast<int>(layout.waypoints.size());
  if (count != kQuizPoints)
    faults.push_back(std::to_string(count) + " markers, expected " + std::to_string(kQuizPoints));

  std::set<std::string> names;
  std::map<int, std::string> ownerOfId;
  for (const WaypointLayout& w : layout.waypoints) {
    if (!names.insert(w.name).second)
      faults.push_back("marker name " + Quoted(w.name) + " is used more than once");
    std::optional<int> id = w.QuizPointId();
    if (!id) {
      faults.push_back("marker " + Quoted(w.name) + " has no quiz point number in its name");
      continue;
    }
    // A marker with an ID out of range is not recorded as an owner, so the ID it should have held
    // is also reported as missing below.
    if (*id < 0 || *id >= kQuizPoints) {
      faults.push_back("marker " + Quoted(w.name) + " has ID " + std::to_string(*id) +
                       ", outside 0-21");
      continue;
    }
    // The first owner stays recorded, so a third marker with the same ID is again reported against
    // the first.
    auto [it, fresh] = ownerOfId.emplace(*id, w.name);
    if (!fresh)
      faults.push_back("ID " + std::to_string(*id) + " is used by " + Quoted(it->second) + " and " +
                       Quoted(w.name));
  }
  for (int id = 0; id < kQuizPoints; ++id)
    if (!ownerOfId.count(id)) faults.push_back("no marker has ID " + std::to_string(id));

  // Needs the finished set of names, since a marker may list one that comes after it.
  for (const WaypointLayout& w : layout.waypoints)
    for (const auto& entry : w.neighbors)
      if (entry && !names.count(*entry))
        faults.push_back("marker " + Quoted(w.name) + " lists " + Quoted(*entry) +
                         ", which is not a marker");

  Network network(layout);
  if (!network.byName.count(layout.firstPoint))
    faults.push_back("the first point " + Quoted(layout.firstPoint) + " is not a marker");
  // Parse demands a waypoint, but a layout built in code may have none, and front() below needs
  // one.
  if (network.nodes.empty()) return faults;
  // Reachability is asked from the first point, or, without one, from the first marker.
  const std::string& fromName =
      network.byName.count(layout.firstPoint) ? layout.firstPoint : layout.waypoints.front().name;
  Node* from = network.byName.at(fromName);
  for (std::size_t i = 0; i < network.nodes.size(); ++i)
    if (!from->Breadthwise(from, network.nodes[i].get()))
      faults.push_back("marker " + Quoted(layout.waypoints[i].name) + " cannot be reached from " +
                       Quoted(fromName));
  return faults;
}

// Each link is stored as a pair in a fixed order, so A to B and B to A count once. Empty slots and
// links from a marker to itself are left out. std::less is used because plain < gives no
// dependable order for pointers to separate objects.
int MapLayoutCheck::LinkCount(const MapLayout& layout) {
  Network network(layout);
  std::set<std::pair<Node*, Node*>> links;
  for (auto& n : network.nodes)
    for (Node* m : n->neighbors)
      if (m && m != n.get())
        links.insert(std::less<Node*>{}(n.get(), m) ? std::pair(n.get(), m)
                                                    : std::pair(m, n.get()));
  return static_cast<int>(links.size());
}

// Returns 0 for a layout without faults and 1 for one that cannot be read or has faults, with the
// reasons written to out.
int MapLayoutCheck::Report(const std::string& nameOrPath, const std::string& assetsDir,
                           std::ostream& out) {
  MapLayout layout;
  try {
    layout = MapLayout::Read(nameOrPath, assetsDir);
  } catch (const MapLayoutError& e) {
    out << e.what() << "\n";
    return 1;
  }
  const std::vector<std::string> faults = Faults(layout);
  for (const std::string& fault : faults) out << nameOrPath << ": " << fault << "\n";
  if (!faults.empty()) return 1;
  // Reached only without faults, which is what lets the line say that all markers can be reached.
  out << nameOrPath << ": " << layout.waypoints.size() << " markers, " << LinkCount(layout)
      << " links, all reachable from " << Quoted(layout.firstPoint) << "\n";
  return 0;
}

}  // namespace camins
