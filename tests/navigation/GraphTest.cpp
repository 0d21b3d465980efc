// Waypoint start-up completion and the two path searches: the tie-break order, identity, empty
// entries, unreachable ends and the per-search history.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/GameError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "navigation/Graph.h"
#include "navigation/Node.h"
#include "navigation/NodeComponent.h"

namespace camins {
namespace {

// A network of named waypoints; start-ups run in creation order on the first frame.
class Network {
 public:
  using Authored = std::vector<std::pair<const char*, std::vector<const char*>>>;
  // Works in two passes, because a link may name a waypoint listed further down: all waypoints are
  // created first and linked afterwards. The order of the list is therefore also the start-up
  // order, on which some tests depend. A link to a name not in the list throws from at().
  explicit Network(const Authored& authored) {
    for (auto& [name, links] : authored) {
      GameObject& o = GameObject::Create(name);
      nodes_[name] = &o.AddComponent<NodeComponent>();
      order_.push_back(name);
    }
    for (auto& [name, links] : authored)
      for (const char* link : links) {
        if (link)
          nodes_[name]->AddNeighbor(*nodes_.at(link));
        else
          nodes_[name]->neighbors.emplace_back();  // an empty entry
      }
  }
  // The first frame runs the start-ups, which add the missing return links and build the edges.
  // Tests that search or read edges call this first.
  void StartUp() { engine.Frame(1.f / 60); }

  NodeComponent* operator[](const std::string& name) { return nodes_.at(name); }
  // An empty entry is written as "-", so "-A" means an empty entry followed by A.
  std::string NameOf(const NodeComponent* n) const { return n ? n->gameObject().name() : "-"; }
  std::string Names(const std::vector<NodeComponent*>& list) const {
    std::string s;
    for (auto* n : list) s += NameOf(n);
    return s;
  }
  std::string Neighbors(const std::string& name) {
    std::string s;
    for (auto& n : nodes_.at(name)->neighbors) s += NameOf(n.Get());
    return s;
  }
  std::string Edges(const std::string& name) {
    std::string s;
    for (const Edge& e : nodes_.at(name)->edges)
      s += NameOf(e.From.Get()) + NameOf(e.To.Get()) + " ";
    return s;
  }
  // An unreachable end gives "none", which differs from a path of one waypoint, where start and
  // end are the same.
  std::string Path(bool breadthwise, const char* from, const char* to) {
    auto path = breadthwise ? Graph::Breadthwise(nodes_.at(from), nodes_.at(to))
                            : Graph::Depthwise(nodes_.at(from), nodes_.at(to));
    return path ? Names(*path) : "none";
  }

  Engine engine;

 private:
  std::map<std::string, NodeComponent*> nodes_;
  std::vector<std::string> order_;
};

TEST(Graph, FourWaypointsBreadthwiseTakesTheFirstListedAndDepthwiseTheLastPushed) {
  Network net({{"A", {"B", "C"}}, {"B", {"A", "D"}}, {"C", {"A", "D"}}, {"D", {"B", "C"}}});
  net.StartUp();
  // From A the queue holds B, then C. B is taken first and discovers D, giving ABD. The depthwise
  // search stacks the same two but takes C first, giving ACD.
  EXPECT_EQ(net.Path(true, "A", "D"), "ABD");
  EXPECT_EQ(net.Path(false, "A", "D"), "ACD");
  EXPECT_EQ(net.Path(true, "D", "A"), "DBA");
  EXPECT_EQ(net.Path(false, "D", "A"), "DCA");
  // Two-way links authored on both sides gain nothing at start-up.
  EXPECT_EQ(net.Neighbors("A"), "BC");
  EXPECT_EQ(net.Neighbors("D"), "BC");
  EXPECT_EQ(net.Edges("B"), "BA BD ");
}

TEST(Graph, DepthwiseMarksAWaypointWhenPushedSoItsFirstDiscovererFixesItsPath) {
  // Marking on pop would walk A, C, B, D; marked on push, B keeps A as its predecessor.
  Network net({{"A", {"B", "C"}}, {"B", {"A", "C", "D"}}, {"C", {"A", "B"}}, {"D", {"B"}}});
  net.StartUp();
  // A pushes B and C, both with A before them. C is taken first but finds A and B already marked,
  // so it adds nothing; B is taken next and reaches D.
  EXPECT_EQ(net.Path(false, "A", "D"), "ABD");
}

TEST(Graph, BreadthwiseFindsTheFewestEdgesNotTheFirstRoute) {
  // A long way is listed first, the short one last.
  Network net({{"A", {"L1", "S"}}, {"L1", {"L2"}}, {"L2", {"E"}}, {"S", {"E"}}, {"E", {}}});
  net.StartUp();
  // L1 and S are both one edge from A. S reaches E with the second edge, while the way through L1
  // and L2 needs three.
  EXPECT_EQ(net.Path(true, "A", "E"), "ASE");
  // The depthwise search gives the same path for another reason: S was pushed last, so it is taken
  // first. It does not promise the fewest edges.
  EXPECT_EQ(net.Path(false, "A", "E"), "ASE");
}

TEST(Graph, OneSidedLinksAreCompletedWhicheverSideStartsFirst) {
  const Network::Authored authorFirst = {{"X", {"Y"}}, {"Y", {"Z"}}, {"Z", {}}};
  const Network::Authored authorLast = {{"Z", {}}, {"Y", {"Z"}}, {"X", {"Y"}}};
  for (const Network::Authored& authored : {authorFirst, authorLast}) {
    SCOPED_TRACE(authored.front().first);
    // Each round's network, engine included, is destroyed before the next round builds its own.
    auto net = std::make_unique<Network>(authored);
    net->StartUp();
    // Y's authored entry first, then the waypoint that named it.
    EXPECT_EQ(net->Neighbors("Y"), "ZX");
    EXPECT_EQ(net->Neighbors("X"), "Y");
    EXPECT_EQ(net->Neighbors("Z"), "Y");
    EXPECT_EQ(net->Edges("X"), "XY ");
    // When X starts first, its link is in Y's list before Y builds its edges; when X starts last,
    // Y has already started. Either way Y must end with exactly one edge to X, placed after its
    // authored one.
    EXPECT_EQ(net->Edges("Y"), "YZ YX ");
    EXPECT_EQ(net->Path(true, "Z", "X"), "ZYX");
  }
}

TEST(Graph, AppendedEntriesFollowTheStartUpOrderAndDecideTheTies) {
  // Only the waypoints around D name it; D's list is filled in their start-up order.
  Network net({{"A", {"B", "C"}}, {"C", {"D"}}, {"B", {"D"}}, {"D", {}}});
  net.StartUp();
  // Start-ups run in the order A, C, B, D, so C adds itself to D's list before B does. Searching
  // from D, breadthwise then takes C, the first entry, and depthwise B, the last.
  EXPECT_EQ(net.Neighbors("D"), "CB");
  EXPECT_EQ(net.Path(true, "D", "A"), "DCA");
  EXPECT_EQ(net.Path(false, "D", "A"), "DBA");
}

TEST(Graph, EmptyEntriesMakeNoEdgeAndAreSkipped) {
  Network net({{"A", {nullptr, "B", nullptr}}, {"B", {nullptr}}});
  net.StartUp();
  EXPECT_EQ(net.Edges("A"), "AB ");
  EXPECT_EQ(net.Edges("B"), "BA ");
  // The authored empty entry keeps its place and A is appended behind it; completing the links
  // does not tidy the list.
  EXPECT_EQ(net.Neighbors("B"), "-A");
  EXPECT_EQ(net.Path(true, "B", "A"), "BA");
  EXPECT_EQ(net.Path(false, "B", "A"), "BA");
}

TEST(Graph, DuplicateAuthoredEntriesGiveDuplicateEdges) {
  Network net({{"A", {"B", "B"}}, {"B", {}}});
  net.StartUp();
  EXPECT_EQ(net.Edges("A"), "AB AB ");
  // A names B twice, but the return link is added only if it is not there yet, so B gets a single
  // edge.
  EXPECT_EQ(net.Edges("B"), "BA ");
}

TEST(Graph, AnUnlinkedWaypointIsReachedOnlyFromItself) {
  Network net({{"A", {"B"}}, {"B", {}}, {"Lone", {}}});
  net.StartUp();
  for (bool breadthwise : {true, false}) {
    EXPECT_EQ(net.Path(breadthwise, "A", "Lone"), "none");
    EXPECT_EQ(net.Path(breadthwise, "Lone", "A"), "none");
    EXPECT_EQ(net.Path(breadthwise, "Lone", "Lone"), "Lone");
    // The waypoint a search ends at has itself in its history, even when it is also the start.
    EXPECT_EQ(net.Names(net["Lone"]->history), "Lone");
  }
}

TEST(Graph, EachSearchGivesTheWaypointsItReachesNewHistories) {
  Network net({{"A", {"B", "C"}}, {"B", {"A", "D"}}, {"C", {"A", "D"}}, {"D", {"B", "C"}}});
  net.StartUp();
  auto first = Graph::Breadthwise(net["A"], net["D"]);
  ASSERT_TRUE(first);
  // The search ended through B before C was visited, so C keeps only the way that led to it.
  EXPECT_EQ(net.Names(net["C"]->history), "A");  // up to, not including, C
  auto second = Graph::Depthwise(net["A"], net["D"]);
  auto third = Graph::Breadthwise(net["D"], net["A"]);
  ASSERT_TRUE(second && third);
  // The first two lists are compared after later searches have rewritten the histories, so a
  // returned path must not change with them.
  EXPECT_EQ(net.Names(*first), "ABD");
  EXPECT_EQ(net.Names(*second), "ACD");
  EXPECT_EQ(net.Names(*third), "DBA");
  // The caller owns its list; changing it touches no waypoint.
  first->erase(first->begin());
  // The last search ended at A, so its history is that whole path, and erasing from the first list
  // has not shortened it.
  EXPECT_EQ(net.Names(net["A"]->history), "DBA");
}

TEST(Graph, WaypointsAreComparedByIdentityNotPosition) {
  Network net({{"A", {"Twin1"}}, {"Twin1", {}}, {"Twin2", {}}});
  net.StartUp();
  // Both twins stand on the same spot; only the linked one is reachable.
  EXPECT_EQ(net["Twin1"]->transform().position(), net["Twin2"]->transform().position());
  EXPECT_EQ(net.Path(true, "A", "Twin2"), "none");
  EXPECT_EQ(net.Path(true, "A", "Twin1"), "ATwin1");
}

TEST(Graph, ADestroyedWaypointReadsAsAnEmptyEntry) {
  Network net({{"A", {"B", "C"}}, {"B", {"D"}}, {"C", {"D"}}, {"D", {}}});
  net.StartUp();
  Destroy(net["B"]->gameObject());
  // The frame lets the destruction take effect. With B alive this search would give ABD, as B is
  // listed first.
  net.engine.Frame(1.f / 60);
  EXPECT_EQ(net.Path(true, "A", "D"), "ACD");
  EXPECT_EQ(net.Neighbors("A"), "-C");
}

TEST(Graph, EdgesReadTheirEndsWhereTheWaypointsAreNow) {
  Network net({{"A", {"B"}}, {"B", {}}});
  net["B"]->transform().SetPosition({3, 4, 0});
  net.StartUp();
  // The reference stays valid because no edge is added to A after the start-up.
  const Edge& edge = net["A"]->edges.at(0);
  EXPECT_EQ(edge.ToPosition(), Vector3(3, 4, 0));
  net["B"]->transform().SetPosition({5, 1, 2});
  // An edge stores its two waypoints, not their positions, so a move after the start-up shows
  // without rebuilding it.
  EXPECT_EQ(edge.ToPosition(), Vector3(5, 1, 2));
  EXPECT_EQ(edge.FromPosition(), Vector3(0, 0, 0));
}

TEST(Graph, SearchesRefuseAMissingEnd) {
  Network net(Network::Authored{{"A", {}}});
  EXPECT_THROW(Graph::Breadthwise(nullptr, net["A"]), ArgumentNullError);
  EXPECT_THROW(Graph::Depthwise(net["A"], nullptr), ArgumentNullError);
}

// The author's Node runs the same searches and completes its links without edges.
TEST(Node, SearchesAndCompletionMatchTheGameWaypoints) {
  // These nodes are plain local objects linked by raw pointers, with no engine or frame, so
  // completion is called by hand on each one.
  Node a, b, c, d, lone;
  a.neighbors = {&b, &c};
  b.neighbors = {&d, nullptr};
  c.neighbors = {&d};
  for (Node* n : {&a, &b, &c, &d, &lone}) n->CompleteNeighbors();
  // a comes first in the loop and appends itself to b behind the authored null. When b's turn
  // comes, it appends itself to d and skips the null.
  EXPECT_EQ(b.neighbors, (std::vector<Node*>{&d, nullptr, &a}));
  EXPECT_EQ(d.neighbors, (std::vector<Node*>{&b, &c}));
  a.CompleteNeighbors();  // editing again adds nothing
  EXPECT_EQ(c.neighbors, (std::vector<Node*>{&d, &a}));

  EXPECT_EQ(a.Breadthwise(&a, &d), (std::vector<Node*>{&a, &b, &d}));
  EXPECT_EQ(a.Depthwise(&a, &d), (std::vector<Node*>{&a, &c, &d}));
  // The search runs between the two nodes passed in, not from the node it is called on; no link
  // joins lone to a, so there is no path.
  EXPECT_EQ(lone.Breadthwise(&a, &lone), std::nullopt);
  EXPECT_EQ(lone.Depthwise(&lone, &lone), (std::vector<Node*>{&lone}));
}

}  // namespace
}  // namespace camins
