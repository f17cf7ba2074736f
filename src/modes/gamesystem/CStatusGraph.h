// One value set of the status screen: a group of graphs, one per script
// variable, all in one style (horizontal bars, vertical bars, a pie, a line or
// a radar polygon), drawn at the origin the screen gives. Its keys come from
// the screen's setup list under a prefix ("set1", "set2" ...); a graph key
// that is absent repeats the graph before it. The screen resolves the
// variable names and fills in the values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tsumugi {

class CNameList;
class CPicture;
class CPieFill;

class CStatusGraph {
 public:
  static constexpr int32_t kHorizontalBars = 1;
  static constexpr int32_t kVerticalBars = 2;
  static constexpr int32_t kPie = 3;
  static constexpr int32_t kLine = 4;
  static constexpr int32_t kRadar = 5;
  // Held limits of a set's keys.
  static constexpr int32_t kMaxGraphs = 256;
  static constexpr int32_t kMaxLineSize = 64;

  struct SGraph {
    int32_t sizeX = 64, sizeY = 64;
    int32_t x = 0, y = 0;
    const char* varName = nullptr;  // inside the setup list, or the fixed error name
    int32_t var = -1;
    int32_t maximum = 100;
    int32_t value = 0;
    CPicture* picture = nullptr;  // the system-picture cache's, not owned
    int32_t colour[4] = {255, 255, 255, 255};  // red, green, blue, alpha
    std::unique_ptr<CPieFill> spans;  // pie and radar only
  };

  CStatusGraph();
  ~CStatusGraph();
  CStatusGraph(const CStatusGraph&) = delete;
  CStatusGraph& operator=(const CStatusGraph&) = delete;

  // Reads the set's keys under prefix from the list (which must outlive the set).
  void Load(const CNameList* list, const char* prefix);
  // Stores the percent and draws every graph at the origin.
  void Print(int32_t percent);
  // The rectangle Print(percent) draws in, at the origin and with the values
  // as they stand, held to the screen; false when it draws nothing there.
  // Pies and radars build their spans for it as Print would.
  bool Area(int32_t percent, int32_t* x, int32_t* y, int32_t* w, int32_t* h);
  void Release();

  int32_t Count() const { return static_cast<int32_t>(graphs.size()); }

  // A bar's length: value x size x percent / (maximum x 100), without overflow; 0
  // for a maximum of 0 or less.
  static int64_t BarLength(int64_t value, int64_t size, int64_t percent, int64_t maximum);
  // A line point's rise: size x value / maximum, a maximum below 1 counting as 1.
  static int64_t LineRise(int64_t value, int64_t size, int64_t maximum);
  // A box of the colour: opaque for an alpha of 255 to 257, else translucent at
  // alpha x 100 / 255 percent.
  static void FillBox(int32_t x, int32_t y, int32_t w, int32_t h, const int32_t* colour);

  std::vector<SGraph> graphs;
  int32_t type = kHorizontalBars;
  int32_t circleSet = 0;
  int32_t pictureFlag = 0;
  int32_t perFlag = 0;
  int32_t lineSize = 3;
  int32_t percent = 100;
  int32_t originX = 0;
  int32_t originY = 0;
  const CNameList* setupList = nullptr;  // not owned

 private:
  void PrintBars();
  void BuildSpans();
  void PrintSpans();
  // Point j of a line graph, its rise taken against maximum.
  void LinePoint(int32_t j, int32_t maximum, int32_t* px, int32_t* py) const;
  void PrintLine();
};

}  // namespace tsumugi
