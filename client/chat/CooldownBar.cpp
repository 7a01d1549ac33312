/*
 * Paints the cooldown cells from the player's lists and the clock on each draw, and turns a
 * pointer position back into the entry drawn there. The window keeps no copy of the lists: draw()
 * only stores where the group cells and the spell cells begin, and handleMouseIdle() counts cells
 * from those two edges. It must therefore leave out the same entries as draw(), so a change to
 * what gets a cell belongs in both methods. Tooltips also need a draw() first, since both edges
 * start at 0.
 */
#include "chat/CooldownBar.h"

#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/Help.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "world/Player.h"

namespace {

// Spells 1 to 145 have a name.
constexpr const char* SPELL_NAMES[] = {
    "Denis Gale",     "Ruvar Mending", "Fennen Tether",   "Wylar Drift",     "Solar Mending",   "Zanir Mending",
    "Yren Crest",     "Zanar Snare",   "Thamoth Frost",   "Ruvant Ward",     "Wylant Gale",     "Quaoth Ward",
    "Fennis Current", "Zanis Crest",   "Thamant Current", "Fennule Lance",   "Thamant Snare",   "Ruvoth Tether",
    "Thamom Knot",    "Orsant Ward",   "Ascoth Hush",     "Nimom Thorn",     "Denesk Snare",    "Evayl Current",
    "Yris Knot",      "Yren Snare",    "Marrom Hush",     "Denex Pulse",     "Marrant Mending", "Thamom Thorn",
    "Brecayl Surge",  "Holir Ward",    "Nimen Rift",      "Fennant Bloom",   "Denex Tether",    "Ascesk Snare",
    "Even Mending",   "Kestesk Knot",  "Nimen Ward",      "Jasex Current",   "Ruvant Cinder",   "Evune Knot",
    "Pryule Tether",  "Velesk Tether", "Brecant Veil",    "Holar Shroud",    "Marris Halo",     "Yrir Gale",
    "Holen Lance",    "Evir Crest",    "Kestis Thorn",    "Fennune Knot",    "Zanayl Cinder",   "Pryoth Surge",
    "Orsis Surge",    "Yrule Chime",   "Velesk Snare",    "Brecune Current", "Velis Thorn",     "Fennayl Beacon",
    "Wylayl Surge",   "Torom Beacon",  "Ruvule Halo",     "Quaesk Rift",     "Nimom Gale",      "Pryir Gale",
    "Thamesk Frost",  "Pryar Shroud",  "Orsoth Pulse",    "Brecen Bloom",    "Ascar Veil",      "Velant Surge",
    "Ascar Mending",  "Solant Gale",   "Ilvule Ember",    "Ulant Tether",    "Holen Veil",      "Holesk Hush",
    "Holune Mending", "Ilven Halo",    "Denex Ember",     "Holex Lance",     "Corar Shroud",    "Corayl Surge",
    "Torom Spark",    "Corune Frost",  "Orsex Ember",     "Corayl Lance",    "Uloth Crest",     "Fennom Bloom",
    "Ruvoth Beacon",  "Soloth Gale",   "Jasoth Shroud",   "Coresk Tether",   "Jasar Spark",     "Kestesk Ember",
    "Solex Beacon",   "Ulesk Halo",    "Ulayl Mending",   "Yren Chime",      "Holoth Bloom",    "Solesk Beacon",
    "Ascar Hush",     "Ruvayl Frost",  "Orsule Veil",     "Pryex Rift",      "Solesk Lance",    "Zanule Bloom",
    "Orsex Gale",     "Evir Halo",     "Orsex Lance",     "Brecis Spark",    "Ilvant Pulse",    "Ruvis Beacon",
    "Ascesk Cinder",  "Ulis Crest",    "Fennis Spark",    "Velex Frost",     "Thamom Halo",     "Ilvir Shroud",
    "Solar Ember",    "Solune Drift",  "Yrant Bloom",     "Kestom Thorn",    "Ilvar Halo",      "Ulesk Cinder",
    "Wylom Thorn",    "Coris Crest",   "Ilvom Drift",     "Velesk Rift",     "Brecant Spark",   "Ilvis Surge",
    "Holant Halo",    "Thamom Ward",   "Denule Drift",    "Corom Hush",      "Yroth Ember",     "Quaen Drift",
    "Evom Spark",     "Orsesk Bloom",  "Ascom Beacon",    "Coroth Knot",     "Kestesk Drift",   "Fennesk Drift",
    "Yrex Drift",
};
constexpr int NAMED_SPELLS = static_cast<int>(sizeof SPELL_NAMES / sizeof SPELL_NAMES[0]);
// A spell's name is found by its position alone, so one lost or doubled entry would shift the
// names after it. This catches a wrong count, but not two entries that changed places.
static_assert(NAMED_SPELLS == 145);

// The odd spells 1 to 137 have the icons 338 to 406, in order.
constexpr int FIRST_SPELL_ICON = 338;
// With one icon for each odd spell, 137 gets 338 + 136 / 2 = 406. The group icons use 330 to 337,
// directly before this range.
constexpr int LAST_SPELL_WITH_ICON = 137;

// The ready and the cooling-down icon of group g are 328 + 2g and 329 + 2g.
int GroupIcon(int Group, bool Ready) { return 328 + 2 * Group + (Ready ? 0 : 1); }

// The bar's remaining share of the cooldown: full before its start, empty
// after its end.
int Progress(int64_t Now, int64_t Start, int64_t End, int Full) {
  // These two tests also guard the division below: past them Start < Now < End holds, so End -
  // Start cannot be zero, even for a cooldown that starts and ends at the same moment.
  if (Now <= Start) return Full;
  if (Now >= End) return 0;
  // Multiplying before dividing keeps the fraction, and the result is rounded down: 8000 of 9000
  // ms left on a bar of 20 gives 17. The bar can thus be empty shortly before the end, as with 199
  // of 4000 ms left, which gives 0.
  return static_cast<int>((End - Now) * Full / (End - Start));
}

// The icon at (x + 1, y + 1) with its frame and progress bar below it.
void DrawCell(int Surface, int X, int Y, int Skin, int P) {
  const auto& L = SkinProperties.CooldownBar;
  // P and ProgressBarWidth - P are both used as line lengths below, so a value outside this range
  // would make one of them negative.
  ORVEK_CHECK_TEXT(In(P, 0, L.ProgressBarWidth), "In(Progress, 0, SkinProperties.CooldownBar.ProgressBarWidth)",
                   "Progress", P, "", 0);
  CSurface* S = GetCurrentSurface();
  const int B = L.Border;
  DrawSkin(Surface, X + B, Y + B, L.IconWidth, L.IconHeight, Skin);
  // Each row is made of two pieces that meet at P: for P = 15 on a bar of 20, 15 pixels in the
  // remaining colour and then 5 in the elapsed one. A piece of length zero is not drawn.
  for (int Row = 0; Row < L.ProgressBarHeight; ++Row) {
    const int RowY = Y + B + L.IconHeight + Row;
    if (P > 0)
      S->DrawHorizontalLine(Surface, X + B, RowY, P, L.RemainingColor.Red, L.RemainingColor.Green,
                            L.RemainingColor.Blue);
    if (P < L.ProgressBarWidth)
      S->DrawHorizontalLine(Surface, X + B + P, RowY, L.ProgressBarWidth - P, L.ElapsedColor.Red, L.ElapsedColor.Green,
                            L.ElapsedColor.Blue);
  }
  // The outer size of the cell. The bar adds to the height only, so an icon of 20 x 20 with a bar
  // of 2 and a border of 1 gives 22 x 24.
  const int W = L.IconWidth + 2 * B, H = L.IconHeight + L.ProgressBarHeight + 2 * B;
  const TRGBColor& Light = L.LightColor;
  const TRGBColor& Dark = L.DarkColor;
  // Light edges at the top and left, dark ones at the bottom and right. The starts and lengths are
  // staggered so that, with a border of 1, the edges do not overlap: the light ones own the top
  // right and bottom left corners, the dark bottom edge the last one.
  S->DrawHorizontalLine(Surface, X, Y, W, Light.Red, Light.Green, Light.Blue);
  S->DrawVerticalLine(Surface, X, Y + B, H - B, Light.Red, Light.Green, Light.Blue);
  S->DrawHorizontalLine(Surface, X + B, Y + H - B, W - B, Dark.Red, Dark.Green, Dark.Blue);
  S->DrawVerticalLine(Surface, X + W - B, Y + B, H - 2 * B, Dark.Red, Dark.Green, Dark.Blue);
}

}  // namespace

const char* GetSpellGroupName(int Group) {
  switch (Group) {
    case 1: return "Attack";
    case 2: return "Healing";
    case 3: return "Support";
    case 4: return "Special";
    default: return "Unknown";
  }
}

const char* GetSpellName(int Spell) { return In(Spell, 1, NAMED_SPELLS) ? SPELL_NAMES[Spell - 1] : "Unknown"; }

// The result 0 doubles as the mark for "takes no cell", which draw() and handleMouseIdle() both
// test. Spell 5 gives 338 + 4 / 2 = 340; the even spells and those above 137 give 0.
int GetSpellIconSkin(int Spell) {
  if (!In(Spell, 1, LAST_SPELL_WITH_ICON) || Spell % 2 == 0) return 0;
  return FIRST_SPELL_ICON + (Spell - 1) / 2;
}

// updateDrawingList() writes entry 0 without a check, so the list must have its one entry before
// the first setSize().
CCooldownBarWindow::CCooldownBarWindow() { allocateDrawingList(1); }

void CCooldownBarWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    CGUIElement::setSize(NewWidth, NewHeight);
    updateDrawingList();
  }
  ORVEK_CATCH("Width", NewWidth, "Height", NewHeight)
}

void CCooldownBarWindow::updateDrawingList() {
  DrawingList[0] = TDrawingListEntry(8, 0, 0, Width, Height);
  DrawingList[0].srcx = 32;
}

// Works from left to right with x relative to the bar; X and Y are added only when something is
// painted. The separator and SpellIconsX follow the last group cell that fitted, so a narrow bar
// moves the spells to the left.
void CCooldownBarWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CGUIElement::draw(Surface, X, Y);
    const auto& L = SkinProperties.CooldownBar;
    const int64_t Now = GetElapsedMilliseconds();
    const int M = L.Margin, Step = L.Step;
    int x = M;
    GroupIconsX = x;
    for (const TSpellGroupCooldown& Group : GetSpellGroupCooldowns()) {
      // A cell needs its full step and at least one more pixel: at width 60 with step 25, cells
      // start at 3 and 28, but 53 + 25 is too much.
      if (x + Step >= Width) break;
      if (!In(Group.m_SpellGroup, 1, 4)) continue;
      // A group whose cooldown is over keeps its cell and changes to the ready icon, unlike a
      // spell, which disappears. At exactly EndTime the cooling icon still shows, with an empty
      // bar.
      const int Skin = GroupIcon(Group.m_SpellGroup, Group.EndTime < Now);
      DrawCell(Surface, X + x, Y + M, Skin, Progress(Now, Group.StartTime, Group.EndTime, L.ProgressBarWidth));
      x += Step;
    }
    const int LineHeight = L.IconHeight + L.ProgressBarHeight + 2 * L.Border;
    CSurface* S = GetCurrentSurface();
    S->DrawVerticalLine(Surface, X + x, Y + M, LineHeight, L.LightColor.Red, L.LightColor.Green, L.LightColor.Blue);
    S->DrawVerticalLine(Surface, X + x + 1, Y + M, LineHeight, L.DarkColor.Red, L.DarkColor.Green, L.DarkColor.Blue);
    x += L.GroupSpacing + M;
    SpellIconsX = x;
    bool Ended = false;
    for (const TSpellCooldown& Spell : GetSpellCooldowns()) {
      if (x + Step >= Width) break;
      if (Spell.EndTime < Now) {
        // Only noted here and purged after the loop, so that the list does not change while it is
        // walked. Entries beyond the last cell that fits are not looked at and cannot set this.
        Ended = true;
        continue;
      }
      const int Skin = GetSpellIconSkin(Spell.m_Spell);
      if (Skin == 0) continue;
      DrawCell(Surface, X + x, Y + M, Skin, Progress(Now, Spell.StartTime, Spell.EndTime, L.ProgressBarWidth));
      x += Step;
    }
    if (Ended) PurgeSpellCooldowns(Now);
  }
  ORVEK_CATCH2(X, Y)
}

// X is relative to the bar, like the two stored edges. The height is ignored, so a cell answers
// over the whole height of the bar.
void CCooldownBarWindow::handleMouseIdle(int X, int) {
  ORVEK_TRY {
    const auto& L = SkinProperties.CooldownBar;
    const int Step = L.Step, Cell = L.IconWidth + 2 * L.Border;
    char Text[100];
    // The n-th drawn cell from Left, or -1 over a gap.
    auto CellAt = [&](int Left) {
      // Cells repeat every Step pixels but cover only the first Cell of them. With step 25, cell
      // width 22 and Left = 3, X = 24 is 21 pixels in and gives cell 0, while X = 25 is 22 in and
      // gives -1. Both callers make sure that X is not left of Left.
      const int n = (X - Left) / Step;
      return X - Left - Step * n < Cell ? n : -1;
    };
    if (GroupIconsX <= X && X < SpellIconsX) {
      const int n = CellAt(GroupIconsX);
      int Drawn = 0;
      if (n >= 0)
        for (const TSpellGroupCooldown& Group : GetSpellGroupCooldowns()) {
          if (!In(Group.m_SpellGroup, 1, 4)) continue;
          // Counts only entries that passed the filter above, so n is compared with drawn cells
          // and not with list positions.
          if (Drawn++ == n) {
            FormatText(Text, sizeof Text, "%s", GetSpellGroupName(Group.m_SpellGroup));
            SetTooltipText(Text);
            return;
          }
        }
    } else if (SpellIconsX <= X && X < Width) {
      // The drawn cells: ended cooldowns and spells without an icon take no
      // place.
      const int n = CellAt(SpellIconsX);
      // The clock is read anew, so a cooldown that ended since the last draw is already left out
      // here.
      const int64_t Now = GetElapsedMilliseconds();
      int Drawn = 0;
      if (n >= 0)
        for (const TSpellCooldown& Spell : GetSpellCooldowns()) {
          if (Spell.EndTime < Now || GetSpellIconSkin(Spell.m_Spell) == 0) continue;
          if (Drawn++ == n) {
            // The cooldown's whole length, not the time left, cut to full seconds: 2500 ms reads
            // as 2.
            FormatText(Text, sizeof Text, "%s (%d sec. cooldown)", GetSpellName(Spell.m_Spell),
                       static_cast<int>((Spell.EndTime - Spell.StartTime) / 1000));
            SetTooltipText(Text);
            return;
          }
        }
    }
  }
  ORVEK_CATCH1(X)
}

// The whole bar has one help topic, so the position does not matter, and only the size of the
// anchor is set here.
bool CCooldownBarWindow::handleHelpRequest(int, int) {
  SetHelpContext(HELP_COOLDOWN_BAR);
  HelpAnchor.width = Width;
  HelpAnchor.height = Height;
  return true;
}
