// The skills window: the character's values in 28 lines (level, experience
// and its gain rate, hit points, mana, soul points, capacity, speed, food,
// stamina, offline training, magic level and the thirteen skills), each with
// its label, its value coloured against its base, optional progress bars and
// a tooltip; a right click opens the skills menu, and while an XP boost can
// be bought a button on the first separator opens the store. Every draw and
// tooltip reads the world model.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "gui/DialogElements.h"
#include "sidepanel/DialogWindow.h"

constexpr int SKILLSWINDOW_LINES = 28;
// The boost button's event.
constexpr int SKILLS_BOOST_EVENT = 45;
// Why the store opens from the boost button.
constexpr int STORE_REASON_XP_BOOST = 6;

class CSkillsContextMenu;

class CSkillsWindow : public CGUIContentBody {
 public:
  struct LineInfo {
    bool IsSeparator = false;
    std::string Label;
    std::string Tooltip;
    int64_t Value = 0;
    int64_t BaseValue = 0;
    bool HasBar = false;
    int ProgressValue = -1;
    TRGBColor ValueColor{176, 176, 176};
  };

  CSkillsWindow();
  ~CSkillsWindow() override;

  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumHeight() override;
  void draw(int Surface, int X, int Y) override;
  void updateDrawingList() override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  bool handleMouseAction(int X, int Y, int Action) override;
  void handleMouseIdle(int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;
  void handleEvent(int EventID) override;
  int getDefaultHeight() override;
  int getMaximumHeight() override;
  int getContentHeight() override;

  LineInfo getLineInfo(int Line, bool WithLabel, bool WithTooltip);
  int getLineKind(int Index);
  // Adds or removes the boost button; whether it is shown.
  bool updateBoostButton();

  CSkillsContextMenu* ContextMenu = nullptr;
  int ShownScroll = 0;
  CGUIButtonScrollbar* Scrollbar;
  CGUIButton* BoostButton;
};

// Where each line was last drawn (relative to the body), in line order.
extern std::map<int, TRect> SkillLineRects;

// "55 = 50+5" when Value and Base differ, then "You have N percent to go"
// unless Progress is -1.
std::string FormatSkillTooltip(int64_t Base, int64_t Value, int Progress);
// The value text of a line: hours and minutes for food (its seconds),
// stamina and offline training, a sign on critical damage, "%" on the rates.
std::string GetSkillValueText(int Line, int64_t Value);
// The value colour of a line compared with its base.
TRGBColor GetSkillValueColor(int64_t Value, int64_t Base);
