#pragma once
// The main program's menu as plain data: one fixed tree of items, each with
// a caption, a depth, an enabled and a visible flag. The front page never
// shows the tree itself; it draws the flattened copy (FlattenMenuTree), and a
// chosen caption is the key by which a command is found.
#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct MenuItem {
  std::string name;     // control name, unique
  std::string caption;  // "-" is a separator
  int depth = 0;        // 0 top menu, 1 its items, 2 items of a sub-menu
  bool enabled = true;
  bool visible = true;
};

// One row of the flattened menu.
struct FlatMenuEntry {
  int state = 0;  // 0 normal, 1 disabled, -1 hidden (depth above 0 only)
  int level = 0;
  std::string caption;
  friend bool operator==(const FlatMenuEntry&, const FlatMenuEntry&) = default;
};

class MenuTree {
 public:
  // The design tree, every item enabled and visible.
  MenuTree();

  std::vector<MenuItem>& items() { return items_; }
  const std::vector<MenuItem>& items() const { return items_; }
  // The item of that control name; a name the tree lacks is a programming
  // error and ends in std::out_of_range.
  MenuItem& operator[](std::string_view name);
  const MenuItem& operator[](std::string_view name) const;
  bool has(std::string_view name) const;

  void enable(std::string_view name, bool on) { (*this)[name].enabled = on; }
  void show(std::string_view name, bool on) { (*this)[name].visible = on; }

  // Every item enabled and visible, captions trimmed.
  void ResetMenuItems();
  // Marks the caption of the level in force with " (set)": 0 novice to 3
  // research; any other value marks none.
  void SetLevelCaptions(int userLevel);

 private:
  std::vector<MenuItem> items_;
};

// The tree in order as rows (captions trimmed in the tree as well).
std::vector<FlatMenuEntry> FlattenMenuTree(MenuTree& tree);

// Names of the four level items and their plain captions.
inline constexpr const char* kLevelItems[4] = {"NoviceChoose", "IntermediateChoose", "AdvancedChoose",
                                               "ResearchChoose"};
inline constexpr const char* kLevelCaptions[4] = {"Novice student level", "Intermediate student level",
                                                  "Advanced student level", "Research level"};

}  // namespace tav
