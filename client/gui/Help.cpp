/*
 * Turns a help handle into the text of the lens pop-up and a tutorial hint number into a title, a
 * dialog text and GUI effects. Components store a handle through SetHelpContext; GetHelpText then
 * looks it up in a constant table and expands its template into a shared buffer. Hints live in a
 * second table indexed by number: ClassifyTutorialHint decides what showing one does, and
 * StartHintTimer what follows when its dialog closes. Both express timed highlights as deadlines
 * in globals that the windows compare with the clock. InitHelp puts this shared state into its
 * starting condition.
 */
#include "gui/Help.h"

#include <cstddef>
#include <cstdio>
#include <initializer_list>

#include "protocol/Login.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "world/Automap.h"

// Starts at 0, no help, until InitHelp sets it to 1. Write it through SetHelpContext wherever the
// pop-up must notice the change, since a plain assignment leaves HelpContextChanged as it was.
int HelpContext = 0;
bool HelpContextChanged = false;
// Belongs to the same answer as HelpContext: a component that names a handle also fills this area.
// SetHelpContext does not touch it, and neither does InitHelp.
TRect HelpAnchor;

// The four deadlines are points on the clock of GetElapsedMilliseconds, not durations. They are
// 64-bit because a signed 32-bit millisecond count ends after about 24.8 days, and a deadline past
// that would turn negative.
int64_t ContainerHighlightUntil = 0;
int64_t InventoryHighlightUntil = 0;
int64_t BattleHighlightUntil = 0;
int64_t StatusHighlightUntil = 0;

// Empty until InitHelp formats it, because the version number has to be split into its two parts
// first.
char AboutText[ABOUT_TEXT_SIZE] = {};

// The result is the collected flag, not whether this call changed something. With context 1 and
// the flag clear, passing 5 returns true, and passing 5 again still returns true until the reader
// clears the flag.
bool SetHelpContext(int Handle) {
  // The comparison must come before the assignment below, which overwrites the old value. The flag
  // is set here but not cleared, so a change from 1 to 5 and back to 1 between two reads still
  // counts as a change.
  if (Handle != HelpContext) HelpContextChanged = true;
  HelpContext = Handle;
  return HelpContextChanged;
}

namespace {

// ---------------------------------------------------------------------------
// Help texts. Each is a template: every "%d" takes the next of its skin
// numbers, "%s" the paragraph of the minimised inventory (or nothing).

struct THelpText {
  // The key that FindHelpText searches for. Keep it unique: of two entries with the same handle
  // the later one would not be found.
  int Handle;
  const char* Template;
  // One number for each "%d", in the order of the text. The list merely points to its numbers;
  // their array lives as long as the table because the entries are aggregates initialised in
  // place. Giving THelpText a constructor that takes the list would end that, and the pointers
  // would dangle.
  std::initializer_list<int> Skins;
};

// The explanation of the minimised inventory, also appended to the soul
// points and the capacity of the small inventory.
constexpr const char* MINIMISED_INVENTORY_PARAGRAPH =
    "Drag an object onto the minimised inventory and it goes to the slot that suits it.\n"
    "<br=5><SKIN=%d><INDENT=20>shows the whole inventory again.<INDENT=0>";

// The order of entries does not matter, as the lookup compares handles. When editing a text, keep
// the number of "%d" equal to the number of skins: a "%d" too many stays in the text as it is, and
// a skin too many is ignored. Handles 6 and 7 share one template, as do 8 and 9; they differ in
// the paragraph that GetHelpText supplies for "%s". The entries from 1100 to 1112 are the values
// an object type can carry.
const THelpText HELP_TEXTS[] = {
    {HELP_STATUS_BARS,
     "<B>Status Bars<N>\n<br=5>The red bar and its number show your hit points, the blue bar and its number your "
     "mana. When the hit points reach zero your character dies.\n<br=5>Both come back by themselves while you are "
     "fed; potions and spells restore them faster.",
     {}},
    {HELP_INVENTORY,
     "<B>Inventory<N>\n<br=5>Your equipment in three columns. Left: amulet, weapon and ring. Middle: helmet, armour, "
     "legs and boots. Right: backpack, shield and ammunition or light.\n<br=5>An object only works in its own slot: a "
     "sword in the weapon hand, a helmet on the head.\n<br=5><SKIN=%d><INDENT=20>minimises the inventory.<INDENT=0>",
     {176}},
    {HELP_MINIMISED_INVENTORY, "<B>Minimised Inventory<N>\n<br=5>%s", {}},
    {HELP_STORE_BUTTONS,
     "<B>Store Buttons<N>\n<br=5><SKIN=%d><INDENT=40>opens the store. During a fight you are asked first whether you "
     "really want to leave it for the store.<INDENT=0>\n<br=5><SKIN=%d><INDENT=40>opens your store inbox, where "
     "what you bought waits for you.<INDENT=0>",
     {413, 417}},
    {HELP_BLESSING,
     "<B>Adventurer's Blessing<N>\n<br=5>While it shines, the adventurer's blessing protects you: until level 21 you "
     "lose neither experience nor equipment when you die.",
     {}},
    {HELP_SOUL_POINTS,
     "<B>Soul Points<N>\n<br=5>Soul points grow while you hunt creatures that are a challenge for you. Making runes "
     "and some spells use them up.%s",
     {}},
    {HELP_SOUL_POINTS_SMALL,
     "<B>Soul Points<N>\n<br=5>Soul points grow while you hunt creatures that are a challenge for you. Making runes "
     "and some spells use them up.%s",
     {}},
    {HELP_CAPACITY,
     "<B>Capacity<N>\n<br=5>The weight in ounces that your character can still carry. A character that carries too "
     "much cannot pick up anything more; strength grows with every level.%s",
     {}},
    {HELP_CAPACITY_SMALL,
     "<B>Capacity<N>\n<br=5>The weight in ounces that your character can still carry. A character that carries too "
     "much cannot pick up anything more; strength grows with every level.%s",
     {}},
    {HELP_PLAYER_STATES,
     "<B>Player States<N>\n<br=5>The icons show the conditions your character is in: poisoned, burning, hasted, in "
     "a fight, protected and more. Rest the mouse on an icon and its tooltip names it.",
     {}},
    {HELP_COMBAT_CONTROLS,
     "<B>Combat Controls<N>\n<br=5><SKIN=%d><SKIN=%d><SKIN=%d><INDENT=60>fight offensively, balanced or defensively: "
     "more damage dealt or less taken.<INDENT=0>\n<br=5><SKIN=%d><SKIN=%d><INDENT=40>stand your ground or chase "
     "your opponent.<INDENT=0>\n<br=5><SKIN=%d><SKIN=%d><INDENT=40>secure mode on or off: while it is on you cannot "
     "attack other characters by mistake.<INDENT=0>",
     {115, 117, 119, 121, 123, 130, 131}},
    {HELP_PVP_CONTROLS,
     "<B>PvP Controls<N>\n<br=5>Four modes decide how you fight other characters.\n<br=5><SKIN=%d><SKIN=%d>"
     "<INDENT=40>peaceful: you attack nobody who has not attacked you.<INDENT=0>\n<br=5><SKIN=%d><SKIN=%d><INDENT=40>"
     "guarded: you also defend those who are attacked near you.<INDENT=0>\n<br=5><SKIN=%d><SKIN=%d><INDENT=40>"
     "marked: you attack characters that carry a mark.<INDENT=0>\n<br=5><SKIN=%d><SKIN=%d><INDENT=40>"
     "hostile: you attack everyone you target.<INDENT=0>",
     {132, 133, 134, 135, 136, 137, 138, 139}},
    {HELP_CONTROL_BUTTONS,
     "<B>Control Buttons<N>\n<br=5>Each button opens or closes a window of the side panel:\n<br=5><SKIN=%d> skills "
     "<SKIN=%d> battle <SKIN=%d> VIP <SKIN=%d> quest log <SKIN=%d> options <SKIN=%d> help\n<br=5><SKIN=%d>"
     "<INDENT=20>leaves the game. Outside a fight you log out at once.<INDENT=0>",
     {148, 140, 144, 142, 152, 150, 146}},
    {HELP_SKILLS,
     "<B>Skills<N>\n<br=5>Your level, experience, magic level and fighting skills. The bar under each skill shows "
     "how far you are from the next one.",
     {}},
    {HELP_BATTLE,
     "<B>Battle<N>\n<br=5>The creatures and characters around you. Click one to attack it; its mark turns red. A "
     "green mark shows the one you follow, a white one the one under the mouse.",
     {}},
    {HELP_VIP,
     "<B>VIP<N>\n<br=5>Your friends and whether they are online. Right-click the list to add a name, or a name to "
     "edit, message or remove it.",
     {}},
    {HELP_CONTAINERS,
     "<B>Open Containers<N>\n<br=5>Every open bag, backpack or chest has a window. Drag objects between the windows, "
     "the map and your inventory.\n<br=5><SKIN=%d><INDENT=20>opens the container that holds this one.<INDENT=0>",
     {161}},
    {HELP_TRADE,
     "<B>Trade<N>\n<br=5>The objects that you and your partner offer. Look at them, then accept; the trade happens "
     "when both of you have accepted.",
     {}},
    {HELP_NPC_TRADE,
     "<B>NPC Trade<N>\n<br=5>Buy from or sell to a merchant. Choose an object, set the amount and confirm; the price "
     "is paid from what you carry.",
     {}},
    {HELP_CONSOLE,
     "<B>Console<N>\n<br=5>What is said around you and in your channels. Type into the line at the bottom and press "
     "Enter to speak.\n<br=5><SKIN=%d><SKIN=%d><SKIN=%d><INDENT=40>say, whisper or yell: how far your words "
     "carry.<INDENT=0>",
     {239, 241, 243}},
    {HELP_CONSOLE_CHANNELS,
     "<B>Console Channels<N>\n<br=5>Each tab is a channel; a blinking tab has news.\n<br=5><SKIN=%d><INDENT=20>opens "
     "a channel.<INDENT=0>\n<br=5><SKIN=%d><INDENT=20>closes the current one.<INDENT=0>\n<br=5><SKIN=%d>"
     "<SKIN=%d><INDENT=40>show or hide the messages of the server.<INDENT=0>",
     {237, 234, 230, 232}},
    {HELP_COOLDOWN_BAR,
     "<B>Cooldown Bar<N>\n<br=5>After a spell you must wait before you cast it again, and before the next spell of "
     "its group. The bar shows how long.",
     {}},
    {HELP_UNJUSTIFIED,
     "<B>Unjustified Widget<N>\n<br=5>The bars fill with every unjustified kill of the last day, week and month. "
     "When one is full you receive a skull; the timer shows when it goes.",
     {}},
    {HELP_EXPERT_BUTTON,
     "<B>Expert Button<N>\n<br=5>Shows or hides the expert PvP modes, which give you finer control over whom you "
     "fight.",
     {}},
    {HELP_CREATURE,
     "<B>Creatures<N>\n<br=5>Right-click a creature to look at it or attack it. Many characters of the world speak: "
     "stand next to one and say 'hi'.",
     {}},
    {HELP_OWN_CHARACTER,
     "<B>Your Character<N>\n<br=5>This is you. Right-click yourself to change your outfit or to look at yourself.",
     {}},
    {HELP_CONTAINER_OBJECT,
     "<B>Containers<N>\n<br=5>Right-click a container and choose 'Open' to see what is in it.",
     {}},
    {1100, "<B>Ladders<N>\n<br=5>Right-click a ladder and choose 'Use' to climb it.", {}},
    {1101, "<B>Sewer Grates<N>\n<br=5>Right-click a grate and choose 'Use' to climb down.", {}},
    {1102,
     "<B>Dungeon Floor<N>\n<br=5>Dark holes in the floor lead down: walk onto one to go deeper. Some can be opened "
     "with a shovel.",
     {}},
    {1103, "<B>Levers<N>\n<br=5>Right-click a lever and choose 'Use' to pull it.", {}},
    {1104, "<B>Doors<N>\n<br=5>Walk into a door to open it, or right-click it and choose 'Use'.", {}},
    {1105,
     "<B>Special Doors<N>\n<br=5>Some doors open only for characters of a certain level, or after a quest. Look at "
     "one to find out.",
     {}},
    {1106, "<B>Stairs<N>\n<br=5>To climb stairs just move your character onto them.", {}},
    {1107,
     "<B>Mailboxes<N>\n<br=5>Drag a parcel or a letter onto a mailbox to send it; write the receiver's name on the "
     "label first.",
     {}},
    {1108,
     "<B>Depot boxes<N>\n<br=5>Stand in front of your depot and right-click it to open it. What you keep there is "
     "safe.",
     {}},
    {1109, "<B>Dustbins<N>\n<br=5>Drag what you no longer want into a dustbin, and it is gone for good.", {}},
    {1110, "<B>Stone Piles<N>\n<br=5>Use a shovel on a pile of stones to dig a way through.", {}},
    {1111, "<B>Signs<N>\n<br=5>To read a sign right-click on it and select 'Look' from the context menu.", {}},
    {1112, "<B>Books and Scrolls<N>\n<br=5>Right-click a book or a scroll and choose 'Use' to read it.", {}},
};

// A linear scan is enough for a table this short, and it copes with the gaps between 24, 1000 and
// 1100. The pointer leads into the constant table, so it stays valid for the whole run.
const THelpText* FindHelpText(int Handle) {
  for (const THelpText& Text : HELP_TEXTS)
    if (Text.Handle == Handle) return &Text;
  // Reached for 0 and for numbers in the gaps, such as 25 or 1003. GetHelpText passes this null on
  // as "no pop-up".
  return nullptr;
}

// Fills Template into Out (Size bytes, always terminated): "%d" takes the
// next skin number, "%s" the paragraph. What does not fit is cut.
void FillTemplate(char* Out, size_t Size, const char* Template, std::initializer_list<int> Skins,
                  const char* Paragraph) {
  // Counts the characters written, without the terminator. It stays at most Size - 1, so the
  // terminator at the end has a place; Size must therefore be at least 1.
  size_t Used = 0;
  // Every piece goes through this one bound. With Size 4 and "abcdef" it copies a, b and c; at
  // Used = 3 the test 3 + 1 < 4 fails, and index 3 is left for the terminator. Once the buffer is
  // full, further calls copy nothing, so the loop below needs no check of its own.
  const auto Put = [&](const char* Piece) {
    while (*Piece != 0 && Used + 1 < Size) Out[Used++] = *Piece++;
  };
  const int* Skin = Skins.begin();
  // Walks the template by hand instead of handing it to snprintf, because the number of skins
  // varies from text to text and is known only at run time.
  for (const char* p = Template; *p != 0; ++p) {
    // Reading p[1] stays inside the string: p[0] is not the terminator, so p[1] is at worst the
    // terminator itself. When the skins are used up the test fails, and "%" and "d" are copied as
    // ordinary characters instead of reading past the list.
    if (p[0] == '%' && p[1] == 'd' && Skin != Skins.end()) {
      // Room for any 32-bit int: the longest, -2147483648, takes 11 characters and a terminator.
      char Number[16];
      // Takes the current skin and moves on to the next. "<SKIN=%d><INDENT=20>" with the list
      // {178} becomes "<SKIN=178><INDENT=20>".
      std::snprintf(Number, sizeof Number, "%d", *Skin++);
      Put(Number);
      // Steps onto the letter; the loop's own increment then moves past it. Without this the "d"
      // would appear behind the number.
      ++p;
    } else if (p[0] == '%' && p[1] == 's') {
      // The paragraph is inserted as it stands and not searched for placeholders. A "%d" inside it
      // would reach the reader, which is why GetHelpText expands the paragraph in a pass of its
      // own first.
      Put(Paragraph);
      ++p;
    } else {
      // Wraps the single character in a string so that it passes the same bound as the longer
      // pieces. A "%" followed by anything but "d" or "s" also ends up here and is kept.
      const char One[2] = {*p, 0};
      Put(One);
    }
  }
  Out[Used] = 0;
}

// The storage behind the pointer that GetHelpText returns. One buffer serves all handles, so a
// caller that needs two texts at once must copy the first.
char HelpBuffer[HELP_TEXT_SIZE];
// Kept apart from HelpBuffer because FillTemplate reads the paragraph while it writes its output;
// the two must not overlap.
char ParagraphBuffer[HELP_TEXT_SIZE];

// ---------------------------------------------------------------------------
// Tutorial hints.

struct TTutorialHint {
  // Null marks a number without a hint. FindTutorialHint tests this field alone, so an entry with
  // a title must have a text as well.
  const char* Title;
  // Set even for hints that open no dialog; those carry a placeholder sentence.
  const char* Text;
};

// Hints 1 to 39; 33 has none. Each picture follows a line break and a
// break of 12 pixels, centred by a horizontal space (not in hint 31).
const TTutorialHint TUTORIAL_HINTS[TUTORIAL_HINT_LAST + 1] = {
    {nullptr, nullptr},
    {"Welcome to Orvek",
     "Welcome, adventurer! Walk with the <b>arrow keys<n>, or click with the <b>left mouse button<n> where you want "
     "to go.\n<br=12><hspace=77><tutorialhintimage=0><tutorialhintimage=1>"},
    {"Moving with Mouse",
     "You can also walk by clicking on the <b>automap<n> in the top right corner. A new marker shows where to go "
     "next.\n<br=12><hspace=52><tutorialhintimage=2>"},
    {"Quests Button", "Tutorial hint 3 has no dialog."},
    {"Opening Chest",
     "<b>Right-click<n> the chest and choose <b>'Open'<n> from the menu to see what is inside.\n<br=12><hspace=27>"
     "<tutorialhintimage=3>"},
    {"Taking Object from Chest",
     "Drag the <b>coat<n> from the bag onto the <b>armour slot<n> of your inventory to wear it.\n<br=12><hspace=41>"
     "<tutorialhintimage=4>"},
    {"Using Object",
     "Dark places need light. Put the <b>torch<n> in your hand, <b>right-click<n> it and choose <b>'Use'<n> to light "
     "it.\n<br=12><hspace=23><tutorialhintimage=5>"},
    {"Battle Window", "Tutorial hint 7 has no dialog."},
    {"Looting Body",
     "Creatures you kill leave their bodies behind. <b>Right-click<n> a body and choose <b>'Open'<n> to search it."
     "\n<br=12><hspace=15><tutorialhintimage=6>"},
    {"Taking Object from Body",
     "Drag what you found in the body into your <b>bag<n>. Old Brannoc the guard will be glad to hear that the rats "
     "are fewer."},
    {"Digging with Shovel",
     "<b>Use<n> the shovel on the loose earth to dig your way down.\n<br=12><hspace=6><tutorialhintimage=7>"},
    {"Climbing with Rope",
     "<b>Use<n> the rope on the <b>rope spot<n> to climb up again.\n<br=12><hspace=1><tutorialhintimage=8>"},
    {"Selecting Outfit", "Tutorial hint 12 has no dialog."},
    {"Trading with NPCs",
     "Say <b>'hi'<n> to Maren the trader, then <b>'trade'<n>. In the trade window choose what to buy or sell and "
     "confirm.\n<br=12><hspace=20><tutorialhintimage=9>"},
    {"Welcome to the Village",
     "From here on you are on your own. Explore the village and talk to its people; the <b>marks on your automap<n> "
     "show where to find them."},
    {"Reaching Level 8", "Tutorial hint 15 has no dialog."},
    {"Skulled Characters",
     "Attacking another character gives you a <b>white skull<n> for a while. Killing characters without reason "
     "brings a <b>red skull<n>, and with it heavy losses when you die.\n<br=12><hspace=43><tutorialhintimage=11>"
     "<tutorialhintimage=12>"},
    {"Depots", "Tutorial hint 17 has no dialog."},
    {"Chase Opponent Button", "Tutorial hint 18 has no dialog."},
    {"Status Bars", "Tutorial hint 19 has no dialog."},
    {"Premium Benefits",
     "This area is open to <b>premium accounts<n> only. Premium players reach new lands, spells and "
     "outfits.\n<br=12><hspace=1><tutorialhintimage=10>"},
    {"Walking on Stairs", "Use the <b>arrow keys<n> to walk on stairs.\n<br=12><hspace=86><tutorialhintimage=0>"},
    {"Saying Hello", "Type 'hi' in your <b>Local Chat<n> window.\n<br=12><hspace=21><tutorialhintimage=13>"},
    {"Climbing Ladders",
     "<b>Right-click exactly<n> here to use <b>ladders<n>.\n<br=12><hspace=20><tutorialhintimage=14>"},
    {"Using Two Objects",
     "Push the <b>branch<n> aside, then <b>use<n> it with the <b>cart<n>: right-click it, choose 'Use with' and "
     "click the cart.\n<br=12><hspace=1><tutorialhintimage=15>"},
    {"Close Combat",
     "Fight with your weapon at <b>close distance<n>. Keep a <b>health potion<n> at hand for when your hit points "
     "run low.\n<br=12><hspace=53><tutorialhintimage=16>"},
    {"Magic",
     "<b>Keep your distance<n> from the monster and attack it from afar; it cannot hurt you while it cannot reach "
     "you.\n<br=12><hspace=33><tutorialhintimage=17>"},
    {"Distance Fighting",
     "<b>Keep your distance<n> from the monster and attack it from afar; it cannot hurt you while it cannot reach "
     "you.\n<br=12><hspace=33><tutorialhintimage=17>"},
    {"Casting Attack Spell via Chat",
     "Type the spell right in the chat window and press enter.\n<br=12><hspace=26><tutorialhintimage=18>"},
    {"Opening Hotkeys Menu for Attack Spell",
     "Open the <b>'Options'<n> menu and find <b>'Hotkeys'<n>.\n<br=12><hspace=1><tutorialhintimage=19>"},
    {"Assigning Attack Spell to Hotkey",
     "Enter the right data into the hotkeys menu.\n<br=12><hspace=1><tutorialhintimage=20>"},
    {"Casting Attack Spell via Hotkey", "Press <b>F1<n> to cast the new spell.\n<br=12><tutorialhintimage=21>"},
    {"Using Runes for Combat",
     "<b>Use<n> the <b>rune<n> with the monster: right-click the rune, choose 'Use with' and click the "
     "monster.\n<br=12><hspace=19><tutorialhintimage=22>"},
    {nullptr, nullptr},
    {"Casting Healing Spell via Chat",
     "Type the spell right in the chat window and press enter.\n<br=12><hspace=26><tutorialhintimage=23>"},
    {"Opening the Hotkeys Menu for Healing Spell",
     "Open the <b>'Options'<n> menu and find <b>'Hotkeys'<n>.\n<br=12><hspace=1><tutorialhintimage=24>"},
    {"Assigning Healing Spell to Hotkey",
     "Enter the right data into the hotkeys menu.\n<br=12><hspace=1><tutorialhintimage=25>"},
    {"Casting Healing Spell via Hotkey",
     "Press <b>F2<n> to cast the new spell.\n<br=12><hspace=61><tutorialhintimage=26>"},
    {"Attacking Monsters",
     "Click a monster in the <b>battle list<n> to attack it, and your character chases it.\n<br=12><hspace=1>"
     "<tutorialhintimage=27>"},
    {"Looting Monsters",
     "<b>Open<n> the dead creature and drag its <b>loot<n> into your backpack.\n<br=12><hspace=1>"
     "<tutorialhintimage=28>"},
};

// The one place that decides whether a hint exists. The number is the index itself, so the table
// needs its empty entries at 0 and 33: removing the one at 33 would shift hints 34 to 39 down by
// one.
const TTutorialHint* FindTutorialHint(int Hint) {
  // The range test has to come first, since the short circuit keeps a number such as -1 or 40 from
  // being used as an index.
  if (!In(Hint, TUTORIAL_HINT_FIRST, TUTORIAL_HINT_LAST) || TUTORIAL_HINTS[Hint].Title == nullptr) return nullptr;
  return &TUTORIAL_HINTS[Hint];
}

// Adds the fixed duration to the present time: called at 5000 ms, it gives 15000. Calling it again
// for the same highlight restarts the full ten seconds rather than adding to them.
int64_t HighlightDeadline() { return GetElapsedMilliseconds() + HINT_HIGHLIGHT_MS; }

}  // namespace

// Builds the text in two stages: first the paragraph for "%s", then the template around it. Handle
// 3 gets the bare paragraph, 7 and 9 get it behind a break, and for other handles it is empty, so
// the "%s" in 6 and 8 vanishes. ParagraphBuffer is emptied on each call that finds a text;
// otherwise handle 6 asked for after 7 would still show the paragraph of the small inventory.
const char* GetHelpText() {
  ORVEK_TRY {
    const THelpText* Text = FindHelpText(HelpContext);
    if (Text == nullptr) return nullptr;
    ParagraphBuffer[0] = 0;
    if (HelpContext == HELP_MINIMISED_INVENTORY)
      FillTemplate(ParagraphBuffer, sizeof ParagraphBuffer, MINIMISED_INVENTORY_PARAGRAPH, {178}, "");
    if (HelpContext == HELP_SOUL_POINTS_SMALL || HelpContext == HELP_CAPACITY_SMALL) {
      // The paragraph follows the text after a break.
      char Paragraph[HELP_TEXT_SIZE];
      // This first pass puts skin 178 into the paragraph. It goes to a local buffer because the
      // next pass reads the result while it writes ParagraphBuffer.
      FillTemplate(Paragraph, sizeof Paragraph, MINIMISED_INVENTORY_PARAGRAPH, {178}, "");
      // Puts the break in front. The skin list is empty here, as the number is already in the
      // inserted text.
      FillTemplate(ParagraphBuffer, sizeof ParagraphBuffer, "\n<br=10>%s", {}, Paragraph);
    }
    FillTemplate(HelpBuffer, sizeof HelpBuffer, Text->Template, Text->Skins, ParagraphBuffer);
    return HelpBuffer;
  }
  ORVEK_CATCH("Handle", HelpContext, "", 0)
}

// Hands out the table's own string literal, so unlike the result of GetHelpText it is not
// overwritten by a later call.
const char* GetTutorialHintTitle(int Hint) {
  const TTutorialHint* Found = FindTutorialHint(Hint);
  return Found != nullptr ? Found->Title : nullptr;
}

// A text that is not null does not mean that a dialog opens: hint 3 returns its placeholder
// sentence. ClassifyTutorialHint gives that answer.
const char* GetTutorialHintText(int Hint) {
  const TTutorialHint* Found = FindTutorialHint(Hint);
  return Found != nullptr ? Found->Text : nullptr;
}

// All five results are cleared before the lookup, so a number without a hint yields false
// throughout and not the caller's old values. At most one of them ends up true; for 15, 17 and 19
// none does. The function also writes deadlines, so call it when the hint is really shown, not
// merely to ask about it.
void ClassifyTutorialHint(int Hint, bool& ShowDialog, bool& RequestOutfit, bool& ShowBattleWindow,
                          bool& HighlightQuestLog, bool& HighlightChase) {
  ORVEK_TRY {
    ShowDialog = RequestOutfit = ShowBattleWindow = HighlightQuestLog = HighlightChase = false;
    if (FindTutorialHint(Hint) == nullptr) return;
    switch (Hint) {
      // Reported through the flag alone: there is no deadline for the quest log button here, and
      // the same holds for the chase button of hint 18.
      case 3: HighlightQuestLog = true; break;
      // Needs both effects: the flag asks for the window to be opened, and the deadline lets it be
      // highlighted once it is there.
      case 7:
        ShowBattleWindow = true;
        BattleHighlightUntil = HighlightDeadline();
        break;
      case 12: RequestOutfit = true; break;
      // These two hints exist but have no effect at all. Their cases must stay, because without
      // them they would fall to the default and open a dialog with the placeholder text.
      case 15:
      case 17: break;
      case 18: HighlightChase = true; break;
      // The status bars need no flag for the caller, as the deadline alone carries the highlight.
      case 19: StatusHighlightUntil = HighlightDeadline(); break;
      // A hint added to the table opens a dialog unless it gets a case of its own above.
      default: ShowDialog = true; break;
    }
  }
  ORVEK_CATCH1(Hint)
}

// Call it when the dialog closes, not when it opens, so that the ten seconds are not used up while
// the player is still reading. It does no lookup: a number without a case, existing hint or not,
// changes nothing.
void StartHintTimer(int Hint) {
  ORVEK_TRY {
    switch (Hint) {
      // Both texts send the player to the marks on the automap, so they share its deadline.
      case 2:
      case 14: AutomapHighlightUntil = HighlightDeadline(); break;
      // The hint asks for a drag from a container to an inventory slot, so both ends light up. The
      // second deadline is copied from the first, not computed again, because two readings of the
      // clock could differ and the highlights would then end at different moments.
      case 5:
        ContainerHighlightUntil = HighlightDeadline();
        InventoryHighlightUntil = ContainerHighlightUntil;
        break;
      // Here both the body and the bag are containers, so the inventory stays unlit.
      case 9: ContainerHighlightUntil = HighlightDeadline(); break;
      default: break;
    }
  }
  ORVEK_CATCH1(Hint)
}

// Assigns the handle directly and clears the flag, so that the starting value does not count as a
// change and the first SetHelpContext(1) returns false. The version is one number with two decimal
// places: 1100 gives 1100 / 100 = 11 and 1100 % 100 = 0, shown as "11.00" because "%02u" pads the
// second part. All five deadlines go to 0, including the automap's, which is declared in
// world/Automap.h.
void InitHelp() {
  ORVEK_TRY {
    HelpContext = 1;
    HelpContextChanged = false;
    FormatText(AboutText, sizeof AboutText,
               "Orvek\nClient version %u.%02u\n\nThe client of the online role-playing game Orvek, where many "
               "players share one world of tiles.\n\nThank you for playing.",
               CLIENT_VERSION / 100, CLIENT_VERSION % 100);
    AutomapHighlightUntil = ContainerHighlightUntil = InventoryHighlightUntil = BattleHighlightUntil =
        StatusHighlightUntil = 0;
  }
  ORVEK_CATCH0()
}
