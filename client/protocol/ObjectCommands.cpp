// Moving, using, turning, wrapping and looking at objects; containers; the
// answers to the server's text-editing requests.
#include "protocol/Commands.h"
#include "protocol/Network.h"
#include "support/MyException.h"
#include "support/TextSink.h"
#include "world/Objects.h"
#include "world/Walking.h"

namespace {

// Five bytes in wire order: x and y as u16, then z as one byte. Places off the map use the same
// layout, with x holding PLACE_OFF_MAP.
void AddPlace(int x, int y, int z) {
  AddU16(x);
  AddU16(y);
  AddByte(z);
}

// Eight bytes: the five of the place, a u16 type and one byte of stack position.
void AddObject(int x, int y, int z, int ObjectType, int Position) {
  AddPlace(x, y, z);
  AddU16(ObjectType);
  AddByte(Position);
}

// An object command of the common form: place, type, stack position.
void SendObjectCommand(int CommandType, int x, int y, int z, int ObjectType, int Position) {
  // The Add calls append to the one shared SendBuffer, so they must run between BeginCommand and
  // FinishCommand, in exactly the order the fields have on the wire.
  BeginCommand(CommandType);
  AddObject(x, y, z, ObjectType, Position);
  FinishCommand(true);
}

// x alone decides. For a place off the map, y and z are not map coordinates and must not be read
// as such.
bool OnMap(int x) { return x != PLACE_OFF_MAP; }

}  // namespace

// Names the object by type alone, without a place, so there is nothing to test with OnMap and the
// planned path stays.
void SendEquipObject(int ObjectType, int Data) {
  ORVEK_TRY {
    BeginCommand(0x77);
    AddU16(ObjectType);
    AddByte(Data);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// Only the source place decides whether the path is forgotten: moving something from a container
// onto the map keeps it. The payload is 15 bytes: command, 8 for the object, 5 for the target
// place and the count.
void SendMoveObject(int x, int y, int z, int ObjectType, int Position, int ToX, int ToY, int ToZ, int Count) {
  ORVEK_TRY {
    if (GetTypeFlag(ObjectType, UNMOVABLE)) {
      // Returning here, ahead of ClearPlayerPath and BeginCommand, means a refused move sends
      // nothing and leaves the planned path as it was.
      ShowStatusText("You cannot move this object.");
      return;
    }
    if (OnMap(x)) ClearPlayerPath();
    BeginCommand(0x78);
    AddObject(x, y, z, ObjectType, Position);
    AddPlace(ToX, ToY, ToZ);
    AddByte(Count);
    FinishCommand(true);
  }
  // Adds the named values to the error text, for example "(ObjectType = 5000) (Position = 2)" when
  // the flag query fails on an unknown type.
  ORVEK_CATCH2(ObjectType, Position)
}

void SendUseObject(int x, int y, int z, int ObjectType, int Position, int Container) {
  ORVEK_TRY {
    if (OnMap(x)) ClearPlayerPath();
    BeginCommand(0x82);
    AddObject(x, y, z, ObjectType, Position);
    AddByte(Container);
    FinishCommand(true);
  }
  ORVEK_CATCH2(ObjectType, Position)
}

// Either object lying on the map is enough to forget the path; it survives only when both are off
// the map.
void SendUseObjectWithObject(int x, int y, int z, int ObjectType1, int Position1, int x2, int y2, int z2,
                             int ObjectType2, int Position2) {
  ORVEK_TRY {
    if (OnMap(x) || OnMap(x2)) ClearPlayerPath();
    BeginCommand(0x83);
    AddObject(x, y, z, ObjectType1, Position1);
    AddObject(x2, y2, z2, ObjectType2, Position2);
    FinishCommand(true);
  }
  ORVEK_CATCH2(ObjectType1, ObjectType2)
}

// Clears the path without an OnMap test, so even an object used from a container forgets it.
void SendUseObjectOnCreature(int x, int y, int z, int ObjectType, int Position, uint32_t CreatureID) {
  ORVEK_TRY {
    ClearPlayerPath();
    BeginCommand(0x84);
    AddObject(x, y, z, ObjectType, Position);
    AddU32(CreatureID);
    FinishCommand(true);
  }
  ORVEK_CATCH2(ObjectType, CreatureID)
}

// Unlike using or wrapping, turning an object on the map keeps the planned path.
void SendRotateObject(int x, int y, int z, int ObjectType, int Position) {
  ORVEK_TRY { SendObjectCommand(0x85, x, y, z, ObjectType, Position); }
  ORVEK_CATCH2(ObjectType, Position)
}

void SendCloseContainer(int Container) {
  ORVEK_TRY {
    BeginCommand(0x87);
    AddByte(Container);
    FinishCommand(true);
  }
  ORVEK_CATCH1(Container)
}

void SendContainerUp(int Container) {
  ORVEK_TRY {
    BeginCommand(0x88);
    AddByte(Container);
    FinishCommand(true);
  }
  ORVEK_CATCH1(Container)
}

// An empty text is a valid answer and is sent; a null Text fails with "Text!=NULL".
void SendEditText(uint32_t ObjectNumber, const char* Text) {
  ORVEK_TRY {
    BeginCommand(0x89);
    AddU32(ObjectNumber);
    AddString(Text);
    FinishCommand(true);
  }
  ORVEK_CATCH1(ObjectNumber)
}

void SendEditList(int Type, uint32_t Identifier, const char* Text) {
  ORVEK_TRY {
    BeginCommand(0x8A);
    AddByte(Type);
    AddU32(Identifier);
    AddString(Text);
    FinishCommand(true);
  }
  ORVEK_CATCH2(Type, Identifier)
}

// The path test has to stay here, because SendObjectCommand is shared with turning and looking,
// which keep the path.
void SendWrapObject(int x, int y, int z, int ObjectType, int Position) {
  ORVEK_TRY {
    if (OnMap(x)) ClearPlayerPath();
    SendObjectCommand(0x8B, x, y, z, ObjectType, Position);
  }
  ORVEK_CATCH2(ObjectType, Position)
}

void SendLookAtObject(int x, int y, int z, int ObjectType, int Position) {
  ORVEK_TRY { SendObjectCommand(0x8C, x, y, z, ObjectType, Position); }
  ORVEK_CATCH2(ObjectType, Position)
}

void SendLookAtCreature(uint32_t CreatureID) {
  ORVEK_TRY {
    BeginCommand(0x8D);
    AddU32(CreatureID);
    FinishCommand(true);
  }
  ORVEK_CATCH1(CreatureID)
}

void SendBrowseField(int x, int y, int z) {
  ORVEK_TRY {
    BeginCommand(0xCB);
    AddPlace(x, y, z);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}

// Index is a u16 because it can exceed one byte, such as 320; Container is a single byte.
void SendContainerPage(int Container, int Index) {
  ORVEK_TRY {
    BeginCommand(0xCC);
    AddByte(Container);
    AddU16(Index);
    FinishCommand(true);
  }
  ORVEK_CATCH0()
}
