/*
 * Shows the character's values as a scrollable list of text rows, some with a progress bar, and
 * explains the row under the mouse in a tooltip. Rows are known by fixed numbers, and getLineInfo
 * turns such a number into label, value, colour, progress and tooltip for painting and for
 * hovering alike. Painting records where each visible row lies in SkillLineRects, and the mouse
 * handling looks rows up there, so a row must have been drawn before it can be hovered. The scroll
 * range comes from the same row heights that painting uses; the two must agree, or the end of the
 * list cannot be reached.
 */
#include "sidepanel/ContentWindowsSkills.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "graphics/Graphics.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/GUI.h"
#include "gui/Help.h"
#include "gui/ScreenHooks.h"
#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "sidepanel/SideMenus.h"
#include "store/IngameShop.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Utils.h"
#include "world/Player.h"

// Row number to rectangle, relative to the window and cut to its visible part. draw writes it and
// handleMouseIdle reads it; it is one map for the whole program, not one for each window.
std::map<int, TRect> SkillLineRects;

namespace {

constexpr int FONT = 4;
constexpr int MARGIN = 10;
constexpr int BAR_EXTRA = 10;
constexpr int BACKGROUND_SKIN = 7;
constexpr int BACKGROUND_TILE = 96;
constexpr int BOOST_UP_SKIN = 421;
constexpr int BOOST_DOWN_SKIN = 422;
// From ten digits on, the short label "XP" leaves more room for the number.
constexpr int64_t XP_LABEL_FROM = 1000000000;
constexpr TRGBColor NORMAL{176, 176, 176};
constexpr TRGBColor HIGHER{68, 173, 37};
constexpr TRGBColor LOWER{255, 152, 84};
constexpr TRGBColor EXHAUSTED{211, 60, 60};
constexpr TRGBColor BAR_DEFAULT{192, 0, 0};
constexpr TRGBColor BAR_SKILL{0, 192, 0};
constexpr TRGBColor BAR_STAMINA_LOW{255, 0, 0};
constexpr TRGBColor BAR_STAMINA_NORMAL{192, 96, 0};
constexpr TRGBColor BAR_STAMINA_BONUS{0, 255, 0};
constexpr int TOOLTIP_BUFFER = 512;

const char* const BOOST_TOOLTIP = "Increase your experience gain with a temporary XP Boost!";
const char* const HUNGRY_TEXT =
    "You are hungry\nIf you eat something you will regenerate Hit Points and Mana over time.";

// Every vertical measure of the list is based on this: row height, content height, minimum height
// and scroll step.
int LineHeight() { return GetFontLineHeight(FONT) + 1; }

// Row numbers are written out in several functions. Whoever moves a row has to change LineHasBar,
// SkillOfLine, GetSkillValueText, BarColor and getLineInfo along with this.
bool IsSeparatorLine(int Line) { return Line == 3 || Line == 13 || Line == 21; }

// The bars follow the player's settings, so the content height can change while the window is
// open. The range test comes before GetSkillBar, which therefore gets only 0 to 6.
bool LineHasBar(int Line) {
  switch (Line) {
    case 0: return Settings.LevelBar;
    case 10: return Settings.StaminaBar;
    case 11: return Settings.OfflineTrainingBar;
    case 12: return Settings.MagLevelBar;
    default: return Line >= 14 && Line <= 20 && GetSkillBar(Line - 14);
  }
}

// Skips the separator at 21: rows 14 to 20 are skills 0 to 6, and row 22 continues with skill 7.
int SkillOfLine(int Line) { return Line >= 22 ? Line - 22 + 7 : Line - 14; }

// The factors of the gain rate as the server sent them (each / 100).
double Factor(int Index) { return PlayerData.ExperienceFactors[Index]; }
// Cuts off the fraction: 1.5 becomes 150, and 0.125 becomes 12.
int64_t Percent(double Value) { return static_cast<int64_t>(Value * 100.0); }

// The bonuses are added to the base, and the stamina factor multiplies the sum. A base of 1.0 with
// a boost of 0.5 and stamina 1.5 gives 1.5 * 1.5 = 2.25, shown as 225.
int64_t GainRate() { return static_cast<int64_t>((Factor(1) + Factor(0) + Factor(2) + Factor(3)) * Factor(4) * 100.0); }

// Experience beyond the signed range is shown as the largest value.
int64_t ClampedExperience() {
  // Compared as unsigned, before the cast; a larger value would otherwise turn negative and fail
  // the check at the end of getLineInfo.
  const uint64_t Experience = GetPlayerExperience();
  return Experience > uint64_t(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(Experience);
}

std::string HoursMinutes(int64_t Minutes) {
  char Text[32];
  FormatHoursMinutes(Text, sizeof Text, Minutes);
  return Text;
}

// A fixed text formatted into the 512-byte buffer.
#define SKILL_TEXT(...)                           \
  [&] {                                           \
    char Text_[TOOLTIP_BUFFER];                   \
    FormatText(Text_, sizeof Text_, __VA_ARGS__); \
    return std::string(Text_);                    \
  }()

// Lists the parts GainRate combines, leaving out those that add nothing. Rate is passed in, so the
// first line matches the value shown in the row.
std::string GainRateTooltip(int64_t Rate) {
  int BonusStamina = 0;
  unsigned BoostMinutes = 0;
  bool Paused = false;
  GetXpGainRateInfo(BonusStamina, BoostMinutes, Paused);
  std::string Text = "Your current XP gain rate amounts to " + std::to_string(Rate) + "%.\n";
  Text += "Your XP gain rate is calculated as follows:\n";
  Text += "- Base XP gain rate: " + std::to_string(Percent(Factor(0))) + "%";
  if (Factor(2) > 0) Text += "\n- Low level bonus: +" + std::to_string(Percent(Factor(2))) + "% (until level 50)";
  // The boost row depends on the minutes left and not on the factor, so a boost that has run out
  // is not listed.
  if (BoostMinutes != 0) {
    Text += "\n- XP boost: +" + std::to_string(Percent(Factor(3))) + "%";
    // A paused boost shows no time. Otherwise substr(1) drops the first character of the formatted
    // time; it would throw on an empty text.
    Text += Paused ? std::string(" (paused)") : " (" + HoursMinutes(BoostMinutes).substr(1) + " h remaining)";
  }
  if (Factor(1) > 0) Text += "\n- XP voucher: +" + std::to_string(Percent(Factor(1))) + "%";
  const double S = Factor(4);
  // A factor of exactly 1 changes nothing and gets no row. 1.5 reads "bonus: x1.5" with the time
  // left, and 0.5 reads "malus: x0.5" without one.
  if (S != 1.0) {
    char Multiplier[32];
    FormatText(Multiplier, sizeof Multiplier, "%.1f", S);
    Text += std::string("\n- Stamina ") + (S > 1 ? "bonus" : "malus") + ": x" + Multiplier;
    if (S > 1) Text += " (" + HoursMinutes(BonusStamina).substr(1) + " h remaining)";
  }
  return Text;
}

// The wording follows the stamina level, while the time comes from Minutes: 150 reads as 2 hours
// and 30 minutes. The texts pass through a formatter, so a percent sign has to be doubled.
std::string StaminaTooltip(int Minutes) {
  switch (GetStaminaLevel()) {
    case -2: return "You have no stamina left and receive no more experience and no loot";
    case -1:
      return SKILL_TEXT("You have %lld hours and %lld minutes left and receive 50%% less experience and no loot",
                        (long long)(Minutes / 60), (long long)(Minutes % 60));
    case 1:
      return SKILL_TEXT("You have %lld hours and %lld minutes left and receive 50%% more experience (premium only)",
                        (long long)(Minutes / 60), (long long)(Minutes % 60));
    default:
      return SKILL_TEXT("You have %lld hours and %lld minutes left", (long long)(Minutes / 60),
                        (long long)(Minutes % 60));
  }
}

}  // namespace

std::string GetSkillValueText(int Line, int64_t Value) {
  std::string Text;
  // Rows 10 and 11 hold minutes, but row 9 holds seconds and is divided first: 630 seconds are
  // shown as 10 minutes.
  if (Line == 10 || Line == 11)
    Text = HoursMinutes(Value);
  else if (Line == 9)
    Text = HoursMinutes(Value / 60);
  else
    Text = FormatNumber(Line == 23 && Value != 0, Value);
  // The gain rate and the rows below the last separator are percentages.
  if (Line == 2 || Line >= 22) Text += "%";
  return Text;
}

namespace {

// Stamina is coloured by its level, red for both -1 and -2. The other bars have a fixed colour:
// green from row 14 on, red above it.
TRGBColor BarColor(int Line) {
  if (Line == 10) {
    const int Level = GetStaminaLevel();
    return Level <= -1 ? BAR_STAMINA_LOW : Level == 0 ? BAR_STAMINA_NORMAL : BAR_STAMINA_BONUS;
  }
  return Line >= 14 ? BAR_SKILL : BAR_DEFAULT;
}

}  // namespace

// Both parts are optional. Base 10, value 12 and progress 35 give "12 = 10+2" and, on a second
// line, "You have 65 percent to go". Equal values leave out the sum, a progress of -1 leaves out
// the second part, and with neither the text is empty.
std::string FormatSkillTooltip(int64_t Base, int64_t Value, int Progress) {
  std::string Text;
  if (Value != Base) {
    const int64_t Difference = Value - Base;
    // The sign is written separately and the difference made positive, so 8 against 10 reads "8 =
    // 10-2" and not "10+-2".
    Text = std::to_string(Value) + " = " + std::to_string(Base) + (Difference >= 0 ? "+" : "-") +
           std::to_string(Difference >= 0 ? Difference : -Difference);
  }
  if (Progress != -1) {
    if (!Text.empty()) Text += "\n";
    Text += "You have " + std::to_string(100 - Progress) + " percent to go";
  }
  return Text;
}

// Equality is tested before zero, so a value of 0 with a base of 0 stays grey. Only a value below
// its base can get the warning colours, red from 0 downwards.
TRGBColor GetSkillValueColor(int64_t Value, int64_t Base) {
  if (Value > Base) return HIGHER;
  if (Value == Base) return NORMAL;
  return Value <= 0 ? EXHAUSTED : LOWER;
}

// The boost button is created here but not added as a child; updateBoostButton adds it when there
// is an offer. ShownScroll starts at the current position so that the first draw sees no
// scrolling.
CSkillsWindow::CSkillsWindow()
    : Scrollbar(new CGUIButtonScrollbar(LineHeight() / 2, TRect{0, 0, SkinProperties.ButtonScrollBar.Width,
                                                                SkinProperties.ButtonScrollBar.MinimumHeight})),
      BoostButton(
          new CGUIButton(BOOST_UP_SKIN, BOOST_DOWN_SKIN, BOOST_TOOLTIP, false, 0, 0, this, SKILLS_BOOST_EVENT)) {
  addChildFirst(Scrollbar);
  updateDrawingList();
  ShownScroll = Scrollbar->Bar->Value;
}

// An open context menu points back to this window, so that pointer is cleared. The boost button is
// deleted here only while it is not a child, since a child belongs to the composite and would be
// deleted twice.
CSkillsWindow::~CSkillsWindow() {
  if (ContextMenu != nullptr) ContextMenu->SkillsWindow = nullptr;
  if (!isChild(BoostButton)) delete BoostButton;
}

// A row's index and its kind are the same number; what this adds is the range check for callers of
// getLineInfo.
int CSkillsWindow::getLineKind(int Index) {
  ORVEK_CHECK_TEXT(In(Index, 0, SKILLSWINDOW_LINES - 1), "In(Index, 0, SKILLSWINDOW_LINES - 1)", "Index", Index, "", 0);
  return Index;
}

// Labels and tooltips are filled only on request, so painting does not build tooltip texts for
// every row on each frame. Rows without progress keep the default of LineInfo, and the value
// colour is changed only for rows that are compared with a base.
CSkillsWindow::LineInfo CSkillsWindow::getLineInfo(int Line, bool WithLabel, bool WithTooltip) {
  LineInfo Info;
  ORVEK_TRY {
    const int NumberOfLine = getLineKind(Line);
    if (IsSeparatorLine(NumberOfLine)) {
      // A separator returns at once and so has neither text nor bar.
      Info.IsSeparator = true;
      return Info;
    }
    bool Compared = false;
    const char* Label = "";
    std::string Tooltip;
    switch (NumberOfLine) {
      case 0:
        Label = "Level";
        Info.Value = GetPlayerLevel();
        Info.ProgressValue = GetPlayerLevelProgress();
        if (WithTooltip) Tooltip = FormatSkillTooltip(Info.Value, Info.Value, Info.ProgressValue);
        break;
      case 1: {
        Info.Value = ClampedExperience();
        Label = Info.Value >= XP_LABEL_FROM ? "XP" : "Experience";
        Info.ProgressValue = GetPlayerLevelProgress();
        if (WithTooltip) {
          int Needed = 0;
          int64_t PerHour = 0, Minutes = 0;
          GetExperienceStatistics(Needed, PerHour, Minutes);
          // Without experience per hour there is no forecast, so only the missing amount is given.
          Tooltip = PerHour == 0 ? SKILL_TEXT("%lld XP for next level", (long long)Needed)
                                 : SKILL_TEXT(
                                       "%lld XP for next level, currently %lld XP per hour, next level in %lld "
                                       "hours and %lld minutes",
                                       (long long)Needed, (long long)PerHour, (long long)(Minutes / 60),
                                       (long long)(Minutes % 60));
        }
        break;
      }
      case 2:
        Label = "XP Gain Rate";
        Info.Value = GainRate();
        // The rate is compared with 100, so anything above it is green and anything below it
        // orange, down to red at 0.
        Info.BaseValue = 100;
        Compared = true;
        if (WithTooltip) Tooltip = GainRateTooltip(Info.Value);
        break;
      case 4:
        Label = "Hit Points";
        Info.Value = GetPlayerHitPoints();
        if (WithTooltip) Tooltip = FormatNumber(false, Info.Value) + "/" + FormatNumber(false, GetPlayerMaxHitPoints());
        break;
      case 5:
        Label = "Mana";
        Info.Value = GetPlayerMana();
        if (WithTooltip) Tooltip = FormatNumber(false, Info.Value) + "/" + FormatNumber(false, GetPlayerMaxMana());
        break;
      case 6:
        Label = "Soul Points";
        Info.Value = PlayerData.SoulPoints;
        break;
      case 7:
        Label = "Capacity";
        // Capacity is kept in hundredths. The row shows whole units and the tooltip two decimals:
        // 12345 appears as 123 and as 123.45.
        Info.Value = GetPlayerCapacity() / 100;
        if (WithTooltip)
          Tooltip = FormatFixed2(float(GetPlayerCapacity()) / 100.0f) + "/" +
                    FormatFixed2(float(GetPlayerMaxCapacity()) / 100.0f);
        break;
      case 8:
        Label = "Speed";
        Info.Value = PlayerData.Speed;
        Info.BaseValue = PlayerData.BaseSpeed;
        Compared = true;
        if (WithTooltip) Tooltip = FormatSkillTooltip(Info.BaseValue, Info.Value, -1);
        break;
      case 9:
        Label = "Food";
        Info.Value = PlayerData.FoodSeconds;
        if (WithTooltip)
          Tooltip = Info.Value == 0 ? HUNGRY_TEXT
                                    : SKILL_TEXT("You are satiated for %lld minutes and %lld seconds",
                                                 (long long)(Info.Value / 60), (long long)(Info.Value % 60));
        break;
      case 10:
        Label = "Stamina";
        Info.Value = PlayerData.Stamina;
        // 2520 minutes, or 42 hours, fill the bar; 1260 give 50. The result is kept within 0 to
        // 100 because the check below rejects anything above.
        Info.ProgressValue = static_cast<int>(std::clamp<int64_t>(Info.Value * 100 / 2520, 0, 100));
        if (WithTooltip) Tooltip = StaminaTooltip(PlayerData.Stamina);
        break;
      case 11:
        Label = "Offline Training";
        Info.Value = PlayerData.OfflineTrainingMinutes;
        // The bar is full at 720 minutes, or 12 hours; 360 give 50.
        Info.ProgressValue = static_cast<int>(std::min<int64_t>(Info.Value * 100 / 720, 100));
        if (WithTooltip)
          Tooltip = SKILL_TEXT("You have %lld hours and %lld minutes of offline training time left",
                               (long long)(Info.Value / 60), (long long)(Info.Value % 60));
        break;
      case 12:
        Label = "Magic Level";
        Info.Value = GetPlayerMagicLevel();
        Info.BaseValue = GetPlayerMagicLevelBase();
        Info.ProgressValue = GetPlayerMagicLevelProgress();
        Compared = true;
        if (WithTooltip) Tooltip = FormatSkillTooltip(Info.BaseValue, Info.Value, Info.ProgressValue);
        break;
      default: {
        const int Skill = SkillOfLine(NumberOfLine);
        Label = GetSkillName(Skill);
        Info.Value = GetPlayerSkillLevel(Skill);
        Info.BaseValue = GetPlayerSkillBase(Skill);
        Compared = true;
        // Rows from 22 on have no progress; their tooltip explains a pair of values instead.
        if (NumberOfLine <= 20) Info.ProgressValue = GetPlayerSkillProgress(Skill);
        if (WithTooltip) {
          if (NumberOfLine <= 20) {
            Tooltip = FormatSkillTooltip(Info.BaseValue, Info.Value, Info.ProgressValue);
          } else {
            // Skills from 7 on come in pairs, an odd number for the chance and the next even one
            // for the amount. Skills 7 and 8 both read 7 as the chance and 8 as the amount, so
            // both rows of a pair show the same tooltip.
            const long long A = GetPlayerSkillLevel(Skill & 1 ? Skill : Skill - 1);
            const long long B = GetPlayerSkillLevel(Skill & 1 ? Skill + 1 : Skill);
            if (Skill <= 8)
              Tooltip = SKILL_TEXT("You have a %lld%% chance to cause %lld%% additional damage", A, B);
            else if (Skill <= 10)
              Tooltip = SKILL_TEXT("You have a %lld%% chance to get %lld%% of the damage as health gain", A, B);
            else
              Tooltip = SKILL_TEXT("You have a %lld%% chance to get %lld%% of the damage as mana gain", A, B);
          }
        }
        break;
      }
    }
    Info.HasBar = LineHasBar(NumberOfLine);
    if (Compared) Info.ValueColor = GetSkillValueColor(Info.Value, Info.BaseValue);
    if (WithLabel) Info.Label = Label;
    if (WithTooltip) Info.Tooltip = Tooltip;
    if (Info.Value < 0) {
      if (NumberOfLine == 1)
        throw TMyException(__FILE__, __LINE__, "experience value underflow, please check character experience first",
                           "Value", Info.Value, "", 0, "[bug0000996]");
      ORVEK_CHECK_TEXT(Info.Value >= 0, "LineInfo.Value >= 0 [bug0000996]", "Value", Info.Value, "NumberOfLine",
                       NumberOfLine);
    }
    ORVEK_CHECK_TEXT(In(Info.ProgressValue, -1, 100), "In(LineInfo.ProgressValue, -1, 100) [bug0000038]",
                     "ProgressValue", Info.ProgressValue, "NumberOfLine", NumberOfLine);
  }
  ORVEK_CATCH1(Line)
  return Info;
}

int CSkillsWindow::getContentHeight() {
  int Total = 0;
  // The drawing gives a line with a bar 10 more pixels; so does the content.
  for (int Line = 0; Line < SKILLSWINDOW_LINES; ++Line)
    Total += LineHeight() + (!IsSeparatorLine(Line) && LineHasBar(Line) ? BAR_EXTRA : 0);
  return Total;
}

// A window taller than this would have nothing more to show; setSize cuts to it.
int CSkillsWindow::getMaximumHeight() { return getContentHeight() + 2 * MARGIN; }

int CSkillsWindow::getMinimumHeight() { return std::max(LineHeight(), Scrollbar->getMinimumHeight()); }

// A stored height of 0 or less counts as none, and the window opens tall enough for the whole
// list. The minimum also applies to a stored height.
int CSkillsWindow::getDefaultHeight() {
  const int Stored = GetContentWindowHeight(SKILLS_WINDOW);
  return std::max(Stored > 0 ? Stored : getMaximumHeight(), getMinimumHeight());
}

// The new size is set before updateDrawingList, which works out the scroll range from Height.
void CSkillsWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    const int ScrollbarX = NewWidth - Scrollbar->getWidth();
    ORVEK_CHECK_TEXT(ScrollbarX > 0, "ScrollbarX>0", "Width", NewWidth, "Height", NewHeight);
    const int Cut = std::min(NewHeight, getMaximumHeight());
    CGUIComponent::setSize(NewWidth, Cut);
    Scrollbar->setPosition(ScrollbarX, 0);
    Scrollbar->setSize(Scrollbar->getWidth(), Cut);
    updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

// The range is the part of the content that does not fit. A content of 300 in a window 220 high
// has 200 visible and scrolls from 0 to 100; if all fits, the range is 0. The old position is kept
// but pulled back into the new range.
void CSkillsWindow::updateDrawingList() {
  ORVEK_TRY {
    const int Visible = Height - 2 * MARGIN;
    const int Range = std::max(getContentHeight(), Visible) - Visible;
    Scrollbar->Bar->setRange(0, Range, std::clamp(Scrollbar->Bar->Value, 0, Range), Visible);
    CGUIComposite::updateDrawingList();
  }
  ORVEK_CATCH0()
}

// The button is shown while a boost is offered and none is running. Adding and removing it as a
// child also decides whether it gets mouse events, and the destructor relies on the same
// membership.
bool CSkillsWindow::updateBoostButton() {
  int BonusStamina = 0;
  unsigned BoostMinutes = 0;
  bool Paused = false;
  GetXpGainRateInfo(BonusStamina, BoostMinutes, Paused);
  const bool Shown = PlayerData.BoostOffer && BoostMinutes == 0;
  const bool Child = isChild(BoostButton);
  if (Shown && !Child) addChildFirst(BoostButton);
  if (!Shown && Child) removeChild(BoostButton);
  return Shown;
}

// After scrolling, the boost button is removed first, because its old place is no longer right; it
// returns only if row 3 is painted again. R is the top of the current row without the margin,
// starting above the window by the scroll position.
void CSkillsWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    if (isMinimized()) return;
    const int Scroll = Scrollbar->Bar->Value;
    if (Scroll != ShownScroll && isChild(BoostButton)) removeChild(BoostButton);
    ShownScroll = Scroll;
    ORVEK_CHECK_TEXT(X >= 0, "x >= 0", "x", X, "", 0);
    ORVEK_CHECK_TEXT(Y >= 0, "y >= 0", "y", Y, "", 0);
    const int H = Height;
    const int TW = Width - 2 * MARGIN - Scrollbar->getWidth();
    DrawSkin(Surface, X, Y, Width - Scrollbar->getWidth(), H, BACKGROUND_SKIN, 0, Scroll % BACKGROUND_TILE);
    CGUIComposite::draw(Surface, X, Y);
    CSurface* Target = GetCurrentSurface();
    const int LH = LineHeight();
    const TTextStyle& LabelStyle = SkinProperties.SkillsWindow.TextStyle;
    int R = -Scroll;
    for (int Line = 0; Line < SKILLSWINDOW_LINES; ++Line) {
      // Emptied before anything else, so a row scrolled out above the window does not keep its
      // former rectangle.
      SkillLineRects[Line] = TRect{};
      const LineInfo Info = getLineInfo(Line, true, false);
      const int LineH = LH + (Info.HasBar ? BAR_EXTRA : 0);
      const int T = R + MARGIN;
      // Rows wholly above the window are not painted, but their height still has to be counted for
      // the rows that follow.
      if (T + LineH <= 0) {
        R += LineH;
        continue;
      }
      if (T > H - 1) break;
      const int Start = std::max(T, 0);
      // For a row cut at the top, only the rest counts: with T at -5 and a height of 15, 10 pixels
      // remain, starting at 0. The lower edge of the window limits it as well.
      const int Visible = std::min(T < 0 ? T + LineH : LineH, H - Start);
      const TRect Clip{X + MARGIN, Y + Start, TW, Visible};
      // A row with a bar is recorded one pixel shorter, so that its range, whose ends both count
      // in handleMouseIdle, does not reach into the next row.
      SkillLineRects[Line] = TRect{MARGIN, Start, TW, Visible - (Info.HasBar ? 1 : 0)};
      if (Info.IsSeparator) {
        // The line runs through the middle of the row, at half the font height.
        const int M = R + MARGIN + GetFontHeight(FONT) / 2 - 1;
        if (M >= 0 && M <= H - 1 && Target != nullptr)
          Target->FillRectangleClipped(Surface, TRect{X + MARGIN, Y + M, TW, 1}, NORMAL.Red, NORMAL.Green, NORMAL.Blue,
                                       Clip, 255);
        // The button may have been added just now, after the children were painted, so it is drawn
        // here itself. It is centred in the text area: a width of 52 in 152 gives 50, plus the
        // margin of 10.
        if (Line == 3 && updateBoostButton()) {
          BoostButton->setPosition((TW - BoostButton->getWidth()) / 2 + MARGIN, Start);
          BoostButton->draw(Surface, X + BoostButton->OffsetX, Y + BoostButton->OffsetY);
        }
      } else {
        PrintTextClipped(Surface, X + MARGIN, Y + R + MARGIN, LabelStyle, Info.Label.c_str(), Clip);
        const TTextStyle ValueStyle{FONT, Info.ValueColor.Red, Info.ValueColor.Green, Info.ValueColor.Blue,
                                    RIGHT_ALIGN};
        PrintTextClipped(Surface, X + MARGIN + TW - 1, Y + R + MARGIN, ValueStyle,
                         GetSkillValueText(Line, Info.Value).c_str(), Clip);
        if (Info.HasBar && Target != nullptr) {
          // The margin is left out here, so the frame starts LH - 2 below the top of the row, just
          // under the text, and ends within the 10 extra pixels.
          Target->DrawFrameClipped(Surface, TRect{X + MARGIN, Y + R + LH + 8, TW, 5}, 1, 0, 0, 0, Clip);
          // Measured inside the one-pixel frame: with TW at 152, a progress of 40 fills 60 of 150
          // pixels. A progress of -1 counts as 0 and leaves the bar empty.
          const int Fill = (TW - 2) * std::max(Info.ProgressValue, 0) / 100;
          const TRGBColor Color = BarColor(Line);
          if (Fill > 0)
            Target->FillRectangleClipped(Surface, TRect{X + MARGIN + 1, Y + R + LH + 9, Fill, 3}, Color.Red,
                                         Color.Green, Color.Blue, Clip, 255);
        }
      }
      R += LineH;
    }
  }
  ORVEK_CATCH2(X, Y)
}

// The menu is not opened here but requested through the message queue. The word holds a
// CGUIComponent pointer, so its reader has to convert it back to that type first.
bool CSkillsWindow::handleRightButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    GUIMessageQueue.PushMessage({MSG_SKILLS_CONTEXT_MENU, MessageWord(static_cast<CGUIComponent*>(this)), 0});
    (void)Modifiers;
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// The children have the first chance. Actions 1 and 2 then go to the scrollbar with fixed
// coordinates, so they work with the mouse anywhere over the list; other actions count as handled.
bool CSkillsWindow::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    if (CGUIComposite::handleMouseAction(X, Y, Action)) return true;
    if (Action == 1 || Action == 2) return Scrollbar->handleMouseAction(0, 0, Action);
    return true;
  }
  ORVEK_CATCH1(Action)
}

// The old tooltip is cleared first, so any text present after the children were asked comes from
// one of them and takes precedence over the row's.
void CSkillsWindow::handleMouseIdle(int X, int Y) {
  ORVEK_TRY {
    if (isMinimized()) return;
    SetTooltipText("");
    CGUIComposite::handleMouseIdle(X, Y);
    if (!TooltipLines.empty()) return;
    for (const auto& [Line, Rect] : SkillLineRects) {
      // Rows are found by height alone, shifted up by 3 pixels. A rectangle at 10 with height 15
      // answers from 7 to 22. If two rows touch at a pixel, the lower row number wins, since the
      // map is ordered.
      if (Y >= Rect.y - 3 && Y <= Rect.y - 3 + Rect.height) {
        const LineInfo Info = getLineInfo(Line, false, true);
        // The texts are formatted into 512 bytes.
        SetTooltipText(Info.Tooltip.substr(0, TOOLTIP_BUFFER - 1));
        return;
      }
    }
  }
  ORVEK_CATCH2(X, Y)
}

// The anchor is moved from this window to its parent and given the parent's size, so the help
// marks the whole frame, title included.
bool CSkillsWindow::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    SetHelpContext(HELP_SKILLS);
    ORVEK_CHECK_TEXT(Parent != nullptr, "Parent!=NULL", "x", X, "y", Y);
    HelpAnchor = TRect{HelpAnchor.x - OffsetX, HelpAnchor.y - OffsetY, Parent->Width, Parent->Height};
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// The boost button is the one event source handled here; it opens the shop with the boost as the
// reason and ends the store button's highlight.
void CSkillsWindow::handleEvent(int EventID) {
  ORVEK_TRY {
    if (EventID != SKILLS_BOOST_EVENT) return;
    TIngameShopManager::getInstance();
    SendOpenPremiumShop(STORE_REASON_XP_BOOST, "");
    ScreenHooks.StopStoreButtonHighlight();
  }
  ORVEK_CATCH1(EventID)
}
