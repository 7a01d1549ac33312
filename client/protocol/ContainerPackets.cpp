// The client's copies of what the player holds or deals in: open
// containers, the body positions, the two sides of a player trade, and the
// wares and goods of a trade with a non-player character.
#include <memory>

#include "protocol/GamePackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "support/MyException.h"
#include "support/Utils.h"
#include "world/Inventory.h"
#include "world/Objects.h"
#include "world/tcontainerview.h"

namespace {

constexpr int NAME_BUFFER = 30;
// The terminator counts towards the limit: a ware name of 40 characters is kept as its first 34.
// TNPCWare::Name must have room for this many bytes.
constexpr int WARE_NAME_BUFFER = 35;

// For places where the packet must hold an object. ReceiveContainerObject does not use it, because
// there a type of 0 stands for no object and no details follow.
TObjectInstance ReadObject() {
  TObjectInstance Object(GetU16(), 0);
  Object.ReadDetails();
  return Object;
}

}  // namespace

// The total in the packet includes the objects sent with it, while InsertObject adds to the view's
// total. OpenView therefore gets the total without them: with 5 in all and 3 sent, the view opens
// with 2 and ends at 5. Both count checks come before OpenView, so a packet they refuse leaves a
// view already open under that ID as it was.
int ReceiveContainer() {
  ORVEK_TRY {
    const int ID = GetByte();
    const TObjectInstance Icon = ReadObject();
    char Name[NAME_BUFFER];
    GetString(Name, NAME_BUFFER);
    CapitalizeWords(Name);
    const int NumberOfSlotsPerPage = GetByte();
    const bool HasParent = GetByte() != 0;
    const bool AcceptsDrops = GetByte() != 0;
    const bool Pagination = GetByte() != 0;
    const int NumberOfTotalObjects = GetU16();
    const int FirstIndex = GetU16();
    const int NumberOfContentObjects = GetByte();
    ORVEK_CHECK2(NumberOfContentObjects <= NumberOfSlotsPerPage, NumberOfContentObjects, NumberOfSlotsPerPage);
    ORVEK_CHECK2(NumberOfContentObjects <= NumberOfTotalObjects, NumberOfContentObjects, NumberOfTotalObjects);
    TContainerView* ContainerView = TContainerViewManager::getInstance()->OpenView(
        ID, Icon, Name, HasParent, AcceptsDrops, Pagination, NumberOfSlotsPerPage,
        NumberOfTotalObjects - NumberOfContentObjects, FirstIndex);
    ORVEK_CHECK(ContainerView != NULL);
    for (int i = 0; i < NumberOfContentObjects; ++i) ContainerView->InsertObject(FirstIndex + i, ReadObject());
    return ID;
  }
  ORVEK_CATCH0()
}

// Hands back the ID read from the packet, as ReceiveContainer does, so the caller learns which
// container was meant.
int ReceiveCloseContainer() {
  ORVEK_TRY {
    const int ID = GetByte();
    TContainerViewManager::getInstance()->CloseView(ID);
    return ID;
  }
  ORVEK_CATCH0()
}

// Create, change and delete share one layout: container, index, object type and, unless the type
// is 0, the object's details. A delete has type 0 when no object moves up into the page. The view
// is looked up only after the last read, so a packet for a container that is not open is consumed
// whole before it is dropped.
void ReceiveContainerObject(int MessageType) {
  // These stand outside the try block so that the error report can name the container and index
  // read before the failure.
  int ID = 0;
  int Index = 0;
  ORVEK_TRY {
    ORVEK_CHECK1(MessageType == SCREATEINCONTAINER || MessageType == SCHANGEINCONTAINER ||
                     MessageType == SDELETEINCONTAINER,
                 MessageType);
    ID = GetByte();
    Index = GetU16();
    TObjectInstance Object(GetU16(), 0);
    if (Object.Type != 0) Object.ReadDetails();
    TContainerView* View = TContainerViewManager::getInstance()->FindView(ID);
    if (View == nullptr) return;
    if (MessageType == SCREATEINCONTAINER)
      View->InsertObject(Index, Object);
    else if (MessageType == SCHANGEINCONTAINER)
      View->ChangeObject(Index, Object);
    else
      View->DeleteObject(Index, Object);
  }
  ORVEK_CATCH2(ID, Index)
}

// The object is built here and not by ReadObject, so that its type is already noted for the error
// report if ReadDetails fails. The position is not checked here; SetInventoryObject refuses one
// out of range, such as 13.
void ReceiveSetInventory() {
  int Type = 0;
  int Position = 0;
  ORVEK_TRY {
    Position = GetByte();
    TObjectInstance Object(GetU16(), 0);
    Type = Object.Type;
    Object.ReadDetails();
    SetInventoryObject(Object, Position);
  }
  ORVEK_CATCH2(Type, Position)
}

void ReceiveDeleteInventory() {
  int Position = 0;
  ORVEK_TRY {
    Position = GetByte();
    DeleteInventoryObject(Position);
  }
  ORVEK_CATCH1(Position)
}

// The array belongs to the unique_ptr until the message is in the queue. If a read or the type
// check throws halfway, the wares are freed and no message is queued. The release has to follow
// PushMessage, after which the message owns the array. An offer of no wares is passed on too, with
// a count of 0.
void ReceiveNpcOffer() {
  int NumberOfWares = 0;
  // Outlives the loop so that the report tells which ware failed: a list of two that breaks off in
  // the second gives i = 1.
  int i = 0;
  ORVEK_TRY {
    char Name[NAME_BUFFER];
    GetString(Name, NAME_BUFFER);
    NumberOfWares = GetU16();
    std::unique_ptr<TNPCWare[]> Wares(new TNPCWare[size_t(NumberOfWares)]);
    for (i = 0; i < NumberOfWares; ++i) {
      TNPCWare& Ware = Wares[size_t(i)];
      Ware.ObjectType = GetU16();
      // The trade window draws each ware and asks its type's flags.
      CheckObjectType(Ware.ObjectType, "Ware.ObjectType");
      Ware.Data = GetByte();
      GetString(Ware.Name, WARE_NAME_BUFFER);
      Ware.Weight = GetU32();
      Ware.BuyPrice = GetU32();
      Ware.SellPrice = GetU32();
      // Not part of the packet, which goes from the sell price straight to the next ware.
      Ware.Amount = 0;
    }
    GUIMessageQueue.PushMessage({MSG_NPC_TRADE_OPEN, NumberOfWares, MessageWord(Wares.get())});
    Wares.release();
  }
  ORVEK_CATCH2(NumberOfWares, i)
}

// One message carries two allocations: the record with money and count in the first word, the
// goods in the second. Both stay owned here until the push has succeeded, and then both must be
// released, or the queue would be left with a dangling pointer.
void ReceivePlayerGoods() {
  int NumberOfPlayerGoods = 0;
  int i = 0;
  ORVEK_TRY {
    auto Record = std::make_unique<TNPCGoodsData>();
    Record->Money = GetU64();
    NumberOfPlayerGoods = GetByte();
    Record->Count = NumberOfPlayerGoods;
    std::unique_ptr<TNPCGood[]> Goods(new TNPCGood[size_t(NumberOfPlayerGoods)]);
    for (i = 0; i < NumberOfPlayerGoods; ++i) {
      Goods[size_t(i)].ObjectType = GetU16();
      // Goods come without the data byte that wares have.
      Goods[size_t(i)].Data = 0;
      // A single byte, so one entry stands for at most 255 pieces.
      Goods[size_t(i)].Amount = GetByte();
    }
    GUIMessageQueue.PushMessage({MSG_NPC_TRADE_GOODS, MessageWord(Record.get()), MessageWord(Goods.get())});
    Record.release();
    Goods.release();
  }
  ORVEK_CATCH2(NumberOfPlayerGoods, i)
}

void ReceiveCloseNpcTrade() {
  ORVEK_TRY { GUIMessageQueue.PushMessage({MSG_NPC_TRADE_CLOSE, 0, 0}); }
  ORVEK_CATCH0()
}

// The name comes first and sets up the offer, which is then filled in the order of the packet.
void ReceiveOwnOffer() {
  ORVEK_TRY {
    char Name[NAME_BUFFER];
    GetString(Name, NAME_BUFFER);
    InitOwnOffer(Name);
    const int Count = GetByte();
    for (int i = 0; i < Count; ++i) AddOwnOfferObject(ReadObject());
  }
  ORVEK_CATCH0()
}

// The partner's side arrives as a packet of its own, so one side can be filled while the other is
// not.
void ReceiveCounterOffer() {
  ORVEK_TRY {
    char Name[NAME_BUFFER];
    GetString(Name, NAME_BUFFER);
    InitCounterOffer(Name);
    const int Count = GetByte();
    for (int i = 0; i < Count; ++i) AddCounterOfferObject(ReadObject());
  }
  ORVEK_CATCH0()
}

// Only the counts go back to 0. Names and objects stay in the records, so code that reads an offer
// must go by its Count.
void ReceiveCloseTrade() {
  ORVEK_TRY {
    GetOwnOffer().Count = 0;
    GetCounterOffer().Count = 0;
  }
  ORVEK_CATCH0()
}
