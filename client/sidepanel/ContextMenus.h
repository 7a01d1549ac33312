// The context menus that the message pump opens at the pointer, and the
// lens-help pop-up.
//
// Every menu derives from CGUIContextMenu: its constructor adds the entries
// (addEntry, with SeparatorPending set between groups) and ends with
// layoutEntries at the mouse position and the main window's size, so that
// the menu opens beside the pointer inside the main window. A chosen entry
// reaches the menu's handleEvent with its event id; the left release then
// ends the menu (action state 0) and the pump deletes it.
//
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gui/GUI.h"
#include "world/ObjectInstance.h"

struct TAutomapContextData;

// One entry: its text at the left, an optional shortcut hint at the right;
// a left release on it fires {menu, event id}.
class CGUIContextMenuAction : public CGUIElement {
 public:
  // Text is cut to 49 characters, Shortcut (null: none) to 19.
  CGUIContextMenuAction(const char* Text, const char* Shortcut, CGUIComponent* Menu, int EventID);
  // The hover highlight under the pointer, the text and the shortcut.
  void draw(int Surface, int X, int Y) override;
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;

  char Text[50];
  char Shortcut[20];
  TGUIEventTarget Target;
};

class CGUIContextMenu : public CGUIComposite {
 public:
  CGUIContextMenu();

  // Text and Shortcut (null: none) must be shorter than 50 and 20
  // characters. A pending separator is put in first, unless this is the
  // first entry.
  void addEntry(int EventID, const char* Text, const char* Shortcut);
  // A horizontal line; layoutEntries stretches it to the entries' width.
  void addSeparator();
  // Stacks the entries at the widest one's width (an empty entry when there
  // is none), frames them and places the menu at the mouse (X, Y): to its
  // left or above it where it would reach the main window's right or bottom
  // edge, never at a negative position.
  void layoutEntries(int X, int Y, int MainWidth, int MainHeight);

  void updateDrawingList() override;
  // The entry under the point performs its action; any release ends the
  // menu.
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;
  bool handleRightButtonUp(int X, int Y, int Modifiers) override;
  // Escape ends the menu.
  void handleKey(int Key) override;
  // Ends the menu; the concrete menus perform their entries here.
  void handleEvent(int EventID) override;

  int EntryWidth = 0;
  bool SeparatorPending = false;
  bool NoEntryYet = true;
};

// The help text of the component under the lens in a frame, as small as the
// text allows.
class CLenshelpWindow : public CGUIComposite {
 public:
  explicit CLenshelpWindow(const char* HelpText);
  // Each side is raised to the next size of remainder 3 modulo 4, then held
  // within 43 x 43 and 322 x 447.
  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumWidth() override;
  int getMinimumHeight() override;
  void updateDrawingList() override;

  CGUIComponent* Text = nullptr;
};

class CGUIEdit;
class CGUITextWindow;
class CConsoleWindow;

// The actions on a console line and its speaker. The clicked line's
// speaker, text, statement id, mode and type bits are kept when the menu
// opens, so that a line that moves or leaves the buffer meanwhile never
// makes an entry act on another.
class CConsoleContextMenu : public CGUIContextMenu {
 public:
  // Without the player's creature record no line counts as another
  // player's.
  CConsoleContextMenu(CGUITextWindow* _TextWindow, int _LineNumber, int X, int Y, int MainWidth, int MainHeight);
  void handleEvent(int EventID) override;

  CGUITextWindow* TextWindow;
  int LineNumber;
  bool HasLine = false;
  std::string Speaker;
  std::string Text;
  uint32_t StatementID = 0;
  int Mode = 0;
  bool ReportName = false;
  bool ReportStatement = false;
};

// The actions on the console's current tab.
class CConsoleTabContextMenu : public CGUIContextMenu {
 public:
  CConsoleTabContextMenu(CConsoleWindow* _ConsoleWindow, int X, int Y, int MainWidth, int MainHeight);
  void handleEvent(int EventID) override;

  CConsoleWindow* ConsoleWindow;
  bool ShowServerMessages = false;
};

// The clipboard entries of an edit field: each performs the field's own
// event (16 copy, 17 cut, 18 paste, 19 delete, 20 select all).
class CEditContextMenu : public CGUIContextMenu {
 public:
  CEditContextMenu(CGUIEdit* _Edit, int X, int Y, int MainWidth, int MainHeight);
  void handleEvent(int EventID) override;

  CGUIEdit* Edit;
};

// The actions on the looked-at and used objects (as the right-click
// handlers stored them) and on the context menu's creature.
class CObjectContextMenu : public CGUIContextMenu {
 public:
  // Needs a looked-at object ("LookedObject != 0").
  CObjectContextMenu(int X, int Y, int MainWidth, int MainHeight);
  void handleEvent(int EventID) override;

  TObjectInstance LookedObject;
  int LookedObjectRNum = 0, LookedObjectX = 0, LookedObjectY = 0, LookedObjectZ = 0;
  TObjectInstance UsedObject;
  int UsedObjectRNum = 0, UsedObjectX = 0, UsedObjectY = 0, UsedObjectZ = 0;
  uint32_t CreatureID = 0;
  bool MountOnClick = false;
};

// The actions on a creature of the battle list.
class CAttackContextMenu : public CGUIContextMenu {
 public:
  CAttackContextMenu(uint32_t _CreatureID, int X, int Y, int MainWidth, int MainHeight);
  void handleEvent(int EventID) override;

  uint32_t CreatureID;
};

// The looked-at object's menu.
CGUIComponent* NewObjectContextMenu(int MouseX, int MouseY, int Width, int Height);
CGUIComponent* NewAttackContextMenu(intptr_t Creature, int MouseX, int MouseY, int Width, int Height);
CGUIComponent* NewBuddylistContextMenu(intptr_t Entry, int MouseX, int MouseY, int Width, int Height);
// Display line Line of the console's current text view, when its talk line
// is still the one of that Serial (the clicked one); otherwise none.
CGUIComponent* NewConsoleContextMenu(intptr_t Line, intptr_t Serial, int MouseX, int MouseY, int Width, int Height);
CGUIComponent* NewConsoleTabContextMenu(int MouseX, int MouseY, int Width, int Height);
// The menus of a component that posted its own address: none unless it is
// of the menu's kind.
CGUIComponent* NewEditContextMenu(CGUIComponent* EditField, int MouseX, int MouseY, int Width, int Height);
// Takes the data only when it returns a menu.
CGUIComponent* NewAutomapContextMenu(TAutomapContextData* Data, int MouseX, int MouseY, int Width, int Height);
CGUIComponent* NewSkillsContextMenu(CGUIComponent* SkillsWindow, int MouseX, int MouseY, int Width, int Height);
// The buy list (true) or the sell list (false) of the NPC trade window.
CGUIComponent* NewWaresListContextMenu(bool Buy, int MouseX, int MouseY, int Width, int Height);

// The lens-help pop-up showing Text.
CGUIComponent* NewLenshelpWindow(const char* Text);
// Places a pop-up beside the help anchor that the components' help handlers
// left (HelpAnchor), inside the main window: left or right of it, top- or
// bottom-aligned, then below or above it, and else in the top corner away
// from the pointer.
void PlacePopupInMainWindow(CGUIComponent* Window);
