// Containers, inventory, NPC trade and player trade packets.
#include <gmock/gmock.h>

#include "protocol/GameWorldFixture.h"
#include "protocol/MessagePayloads.h"

namespace {

using namespace protocol_test;
using ::testing::HasSubstr;

// Adds nothing to the base fixture but a suite name of its own.
class ContainerPacketsTest : public TGameWorldTest {};

TEST_F(ContainerPacketsTest, ContainerPacketsThatCannotBeTrueAreRefused) {
  Receive(game::Container(Backpack(1, 8, 3, 0, 3), Types));
  // The second argument is the slots per page, the third the total and the last the objects sent:
  // here three objects for two slots.
  EXPECT_THAT(ReceiveMessage(game::Container(Backpack(1, 2, 3, 0, 3), Types)),
              HasSubstr("NumberOfContentObjects <= NumberOfSlotsPerPage"));
  // Now the page is large enough, but three objects are sent out of a total of two.
  EXPECT_THAT(ReceiveMessage(game::Container(Backpack(1, 8, 2, 0, 3), Types)),
              HasSubstr("NumberOfContentObjects <= NumberOfTotalObjects"));
  EXPECT_EQ(ContainerView(1)->getNumberOfTotalObjects(), 3);  // the old view stays
  // The counts agree here, so it is the ID of 16 that is refused.
  EXPECT_NE(ReceiveMessage(game::Container(Backpack(16, 8, 1, 0, 1), Types)), "no error");
  game::TContainerPacket Nameless = Backpack(2, 8, 1, 0, 1);
  // ID and counts are in order this time; only the empty name makes the packet fail.
  Nameless.Name = "";
  EXPECT_NE(ReceiveMessage(game::Container(Nameless, Types)), "no error");
}

TEST_F(ContainerPacketsTest, ObjectsComeAndGoInAnOpenContainer) {
  // Three slots, five objects in total and three of them sent, so the page starts full with two
  // more objects behind it.
  Receive(game::Container(Backpack(0, 3, 5, 0, 3), Types));
  Receive(game::ContainerObject(game::CHANGE_IN_CONTAINER, 0, 1, game::Object(w::GoldCoin, 50), Types));
  EXPECT_EQ(ContainerPage(0), (std::vector<int>{1, 50, 3}));
  // A delete with the object that moves up keeps the page full; without one
  // the page shrinks.
  Receive(game::ContainerObject(game::DELETE_IN_CONTAINER, 0, 0, game::Object(w::GoldCoin, 4), Types));
  EXPECT_EQ(ContainerPage(0), (std::vector<int>{50, 3, 4}));
  Receive(game::ContainerObject(game::DELETE_IN_CONTAINER, 0, 0, std::nullopt, Types));
  EXPECT_EQ(ContainerPage(0), (std::vector<int>{3, 4}));
  // The new object goes in at index 0 and pushes the others back, which fills the three slots
  // again.
  Receive(game::ContainerObject(game::CREATE_IN_CONTAINER, 0, 0, game::Object(w::GoldCoin, 9), Types));
  EXPECT_EQ(ContainerPage(0), (std::vector<int>{9, 3, 4}));
  // Five at the start, less two deletes, plus one create. The change left the total alone.
  EXPECT_EQ(ContainerView(0)->getNumberOfTotalObjects(), 4);
  // For a container that is not open the packet is read and dropped; the
  // next packet of the frame is read correctly.
  Receive({game::ContainerObject(game::CREATE_IN_CONTAINER, 7, 0, game::Object(w::GoldCoin, 1), Types),
           game::ContainerObject(game::CHANGE_IN_CONTAINER, 7, 0, game::Object(w::Water), Types),
           game::ContainerObject(game::DELETE_IN_CONTAINER, 0, 2, std::nullopt, Types)});
  // The delete at index 2 stood last in the frame. It could only take effect if both dropped
  // packets were read to their exact end.
  EXPECT_EQ(ContainerPage(0), (std::vector<int>{9, 3}));
  // Index 5 lies beyond the three slots of the page, and the report carries the container along
  // with the index.
  EXPECT_THAT(ReceiveMessage(game::ContainerObject(game::CHANGE_IN_CONTAINER, 0, 5, game::Object(w::Grass), Types)),
              HasSubstr("(ID = 0) (Index = 5)"));
}

TEST_F(ContainerPacketsTest, InventoryPositions) {
  Receive(game::SetInventory(3, game::Object(w::Backpack), Types));
  EXPECT_EQ(GetInventoryObject(3).Type, w::Backpack);
  Receive(game::SetInventory(10, game::Object(w::Arrow, 30), Types));
  EXPECT_EQ(GetInventoryObject(10).Data, 30);
  Receive(game::DeleteInventory(3));
  // An empty position reads as type 0.
  EXPECT_EQ(GetInventoryObject(3).Type, 0);
  // Positions 3 and 10 were accepted above; 13 and 0 fall outside the range, one tried with a set
  // and the other with a delete.
  EXPECT_THAT(ReceiveMessage(game::SetInventory(13, game::Object(w::Rope), Types)), HasSubstr("(Position = 13)"));
  EXPECT_THAT(ReceiveMessage(game::DeleteInventory(0)), HasSubstr("(Position = 0)"));
  // Object type 0 at position 1. In a container packet this type means no object, but here it is
  // an error, as a position is emptied by a packet of its own.
  TBytes TypeZero = {0x78, 1, 0, 0, 255};
  EXPECT_NE(ReceiveMessage(TypeZero), "no error");
}

TEST_F(ContainerPacketsTest, NpcWaresAndGoodsGoToTheTradeWindow) {
  // The fields are type, data, name, weight, buy price and sell price. The name is made longer
  // than the client's buffer on purpose.
  game::TWare Rope{w::Rope, 0, std::string(40, 'r'), 1250, 50, 8};
  game::TWare Vial{w::Vial, 7, "vial of water", 180, 0, 5};
  Receive(game::NpcOffer("Bob", {Rope, Vial}));
  CMessageQueue::TMessageData* Message = GUIMessageQueue.GetFirstMessage();
  ASSERT_NE(Message, nullptr);
  EXPECT_EQ(Message->Type, MSG_NPC_TRADE_OPEN);
  EXPECT_EQ(Message->Data1, 2);
  const TNPCWare* Wares = MessagePointer<TNPCWare>(Message->Data2);
  EXPECT_EQ(Wares[0].ObjectType, w::Rope);
  // 34 characters and the terminator fill the buffer of 35. The characters cut off must still be
  // taken from the packet, or the weight and prices checked next would be wrong.
  EXPECT_EQ(std::string(Wares[0].Name), std::string(34, 'r'));
  EXPECT_EQ(Wares[0].Weight, 1250u);
  EXPECT_EQ(Wares[0].BuyPrice, 50u);
  EXPECT_EQ(Wares[0].SellPrice, 8u);
  EXPECT_EQ(Wares[0].Amount, 0u);
  // ReceiveNpcOffer does not set this; the -1 is the value a new TNPCWare starts with.
  EXPECT_EQ(Wares[0].ListPosition, -1);
  EXPECT_EQ(Wares[1].Data, 7);
  // The message owns the wares, so the pointer to them must not be used after this.
  GUIMessageQueue.ClearMessages();

  // An offer without wares still queues its message, with a count of 0.
  Receive(game::NpcOffer("Bob", {}));
  Message = GUIMessageQueue.GetFirstMessage();
  ASSERT_NE(Message, nullptr);
  EXPECT_EQ(Message->Data1, 0);
  GUIMessageQueue.ClearMessages();

  // The money is far above 4294967295, the largest 32-bit number, so it arrives intact only if all
  // eight bytes are read.
  Receive({game::PlayerGoods(123456789012ULL, {{w::GoldCoin, 100}, {w::Rope, 2}}), game::CloseNpcTrade()});
  Message = GUIMessageQueue.GetFirstMessage();
  ASSERT_NE(Message, nullptr);
  EXPECT_EQ(Message->Type, MSG_NPC_TRADE_GOODS);
  const TNPCGoodsData* Goods = MessagePointer<TNPCGoodsData>(Message->Data1);
  EXPECT_EQ(Goods->Money, 123456789012ULL);
  EXPECT_EQ(Goods->Count, 2);
  const TNPCGood* List = MessagePointer<TNPCGood>(Message->Data2);
  EXPECT_EQ(List[1].ObjectType, w::Rope);
  EXPECT_EQ(List[1].Amount, 2u);
  // The close message of the same frame waits behind the goods.
  EXPECT_EQ(GUIMessageQueue.GetMessageCount(), 2u);

  // A ware list cut short leaves nothing behind.
  GUIMessageQueue.ClearMessages();
  TBytes Short = game::NpcOffer("Bob", {Rope, Vial});
  // The packet ends with the four bytes of the second ware's sell price, so three bytes less break
  // off that last read. The first ware was complete, hence i = 1 in the report.
  Short.erase(Short.end() - 3, Short.end());
  EXPECT_THAT(ReceiveMessage(Short), HasSubstr("(NumberOfWares = 2) (i = 1)"));
  EXPECT_TRUE(GUIMessageQueue.IsEmpty());
}

}  // namespace
