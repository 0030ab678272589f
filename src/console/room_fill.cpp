// The scanline fill: the loops' edges sorted by their first row, an active list of those that
// cross the row, their crossings sorted and filled between in pairs.
#include "console/room_fill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mapbrowser {
namespace {

// An edge crosses the rows firstRow to lastRow: those whose centre lies at or below its upper
// end and above its lower one.
struct Edge {
  double x = 0;  // at the upper end
  double y = 0;
  double slope = 0;  // across for each row down
  int firstRow = 0;
  int lastRow = 0;
};

// The first whole number at or above `at`, kept within [low, high] before it is made an int.
int whole_at_or_above(double at, int low, int high) {
  return static_cast<int>(
      std::ceil(std::clamp(at, static_cast<double>(low), static_cast<double>(high))));
}

void add_edge(std::vector<Edge>& edges, FillPoint a, FillPoint b, int height) {
  if (a.y > b.y) std::swap(a, b);
  const int firstRow = whole_at_or_above(a.y, 0, height);
  const int lastRow = whole_at_or_above(b.y, 0, height) - 1;
  if (firstRow > lastRow) return;  // level, or outside the canvas's rows
  edges.push_back({a.x, a.y, (b.x - a.x) / (b.y - a.y), firstRow, lastRow});
}

}  // namespace

void fill_loops(PixelCanvas& canvas, std::span<const FillPoint> points,
                std::span<const std::uint32_t> loopEnds, FloorShade floor) {
  std::vector<Edge> edges;
  std::uint32_t begin = 0;
  for (const std::uint32_t end : loopEnds) {
    for (std::uint32_t i = begin; i < end && end <= points.size(); ++i) {
      add_edge(edges, points[i], points[i + 1 == end ? begin : i + 1], canvas.height());
    }
    begin = end;
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(),
            [](const Edge& a, const Edge& b) { return a.firstRow < b.firstRow; });
  std::vector<const Edge*> active;
  std::vector<double> crossings;
  std::size_t next = 0;
  for (int row = edges.front().firstRow; row < canvas.height(); ++row) {
    while (next < edges.size() && edges[next].firstRow <= row) active.push_back(&edges[next++]);
    std::erase_if(active, [row](const Edge* edge) { return edge->lastRow < row; });
    if (active.empty()) {
      if (next == edges.size()) return;
      row = edges[next].firstRow - 1;
      continue;
    }
    crossings.clear();
    for (const Edge* edge : active) crossings.push_back(edge->x + (row - edge->y) * edge->slope);
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int fromX = whole_at_or_above(crossings[i], 0, canvas.width());
      const int toX = whole_at_or_above(crossings[i + 1], 0, canvas.width()) - 1;
      if (fromX <= toX) canvas.put_floor(row, fromX, toX, floor);
    }
  }
}

}  // namespace mapbrowser
