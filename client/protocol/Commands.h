// The client's game commands. Each builds one message and sends it encrypted
// at once; nothing is queued or retried. A command whose arguments fail its
// checks raises the error and sends nothing.
//
// An object place is x, y, z: world coordinates on the map, or x = 0xFFFF
// off the map, where y is an inventory body position (z 0) or 64 + a
// container id (z the index in the container). The object hotkeys use
// (0xFFFF, 0, 0) with the object's data as the stack position.
#pragma once

#include <cstdint>

#include "world/Player.h"  // AttackTarget, FollowTarget

struct TMarketOfferID;  // protocol/MarketOffers.h

// x of an object place off the map.
constexpr int PLACE_OFF_MAP = 0xFFFF;

// ---------------------------------------------------------------------------
// Movement and combat.

// The attack and follow targets are the player data's AttackTarget and
// FollowTarget (world/Player.h).
// Counts the attack and follow commands of the run; each carries the new
// value, so that the server's target cancel can name the choice it answers.
extern uint32_t TargetSequenceNumber;

// Before a walk: drops chasing (when the option says so) and following.
void StopChaseAndFollow();
// The own player's planned path: one step as its single-step command, more as
// the path command. An empty path is refused ("Steps>0").
void SendWalk();
void SendStopWalk();
void SendTurnNorth();
void SendTurnEast();
void SendTurnSouth();
void SendTurnWest();
void SendJoinAggression(uint32_t CreatureID);
// The combat settings: attack mode, chase mode, secure mode, expert PvP mode.
void SendSetTactics();
void SendAttack(uint32_t CreatureID);
void SendFollow(uint32_t CreatureID);
void SendStop();

// ---------------------------------------------------------------------------
// Objects and containers.

void SendEquipObject(int ObjectType, int Data);
void SendMoveObject(int x, int y, int z, int ObjectType, int Position, int ToX, int ToY, int ToZ, int Count);
// Container: the view in which the server opens the object when it is a
// container.
void SendUseObject(int x, int y, int z, int ObjectType, int Position, int Container);
void SendUseObjectWithObject(int x, int y, int z, int ObjectType1, int Position1, int x2, int y2, int z2,
                             int ObjectType2, int Position2);
void SendUseObjectOnCreature(int x, int y, int z, int ObjectType, int Position, uint32_t CreatureID);
void SendRotateObject(int x, int y, int z, int ObjectType, int Position);
void SendCloseContainer(int Container);
void SendContainerUp(int Container);
void SendEditText(uint32_t ObjectNumber, const char* Text);
void SendEditList(int Type, uint32_t Identifier, const char* Text);
void SendWrapObject(int x, int y, int z, int ObjectType, int Position);
void SendLookAtObject(int x, int y, int z, int ObjectType, int Position);
void SendLookAtCreature(uint32_t CreatureID);
void SendBrowseField(int x, int y, int z);
// Index: the first object of the wanted page.
void SendContainerPage(int Container, int Index);

// ---------------------------------------------------------------------------
// Talk and channels. TalkMode is a console talk mode (protocol/TalkModes.h).

// TALK_SAY, TALK_WHISPER, TALK_YELL, TALK_TO_NPC, TALK_GAMEMASTER_BROADCAST.
void SendTalk(int TalkMode, const char* Text);
// TALK_PRIVATE_MESSAGE, TALK_GAMEMASTER_MESSAGE.
void SendPrivateTalk(int TalkMode, const char* Addressee, const char* Text);
// TALK_CHANNEL_CALL, TALK_CHANNEL_MESSAGE, TALK_GAMEMASTER_CHANNELCALL.
void SendChannelTalk(int TalkMode, int ChannelID, const char* Text);
void SendRequestChannels();
void SendJoinChannel(int ChannelID);
void SendLeaveChannel(int ChannelID);
void SendOpenPrivateChannel(const char* Name);
void SendEditGuildMessage();
// The guild message goes out cut to GUILD_MESSAGE_LENGTH characters.
constexpr int GUILD_MESSAGE_LENGTH = 255;
void SendGuildMessage(const char* Text);
void SendCloseNpcChannel();
void SendOpenOwnChannel();
void SendInviteToChannel(const char* Name, int ChannelID);
void SendExcludeFromChannel(const char* Name, int ChannelID);

// ---------------------------------------------------------------------------
// Party, buddies, outfit and thanks.

// Set while a request for the outfit dialog is unanswered; the controller
// clears it on a new game connection and when the outfit dialog opens.
extern bool OutfitRequested;

void SendInviteToParty(uint32_t CharacterID);
// CharacterID: the inviting party leader.
void SendJoinParty(uint32_t CharacterID);
void SendRevokePartyInvitation(uint32_t CharacterID);
void SendPassPartyLeadership(uint32_t CharacterID);
void SendLeaveParty();
void SendShareExperience(bool Enable);
// Sends nothing while OutfitRequested is set; sets it.
void SendRequestOutfit();
// Colors: the four colour indices head, primary, secondary, detail.
void SendSetOutfit(int OutfitType, const int* Colors, int Addons, int MountType);
void SendMount(bool Mount);
void SendAddBuddy(const char* Name);
void SendRemoveBuddy(uint32_t CharacterID);
void SendEditBuddy(uint32_t CharacterID, const char* Description, uint8_t Icon, bool Notify);
void SendThankYou(uint32_t StatementID);

// ---------------------------------------------------------------------------
// NPC and player trade, market, store, prey, imbuing and dialogs.

// Entries of the transaction history that the store asks for at a time.
constexpr int TRANSACTION_HISTORY_PAGE_SIZE = 16;

void SendLookAtNpcWare(int ObjectType, int Data);
void SendBuyFromNpc(int ObjectType, int Data, int Amount, bool IgnoreCapacity, bool BuyWithBackpacks);
void SendSellToNpc(int ObjectType, int Data, int Amount, bool SellEquipped);
void SendCloseNpcTrade();
void SendTradeRequest(int x, int y, int z, int ObjectType, int Position, uint32_t CreatureID);
// Side 0 the own offer, 1 the partner's; Position the index in that offer.
void SendLookAtTradeObject(int Side, int Position);
void SendAcceptTrade();
void SendCloseTrade();
void SendApplyImbuement(int Slot, uint32_t ImbuementID, bool Flag);
void SendClearImbuement(int Slot);
void SendSelectPremiumShopCategory(uint32_t CategoryID);
// Index goes out only with action 2.
void SendPreyAction(int Slot, int Action, int Index);
void SendOpenPreyDialog();
void SendTransferCoins(const char* Recipient, uint32_t Amount);
void SendLeaveMarket();
// OfferType: an EMarketOfferType; ObjectType is used for the browse kind.
void SendBrowseMarket(int OfferType, int ObjectType);
void SendCreateMarketOffer(bool Buy, int ObjectType, int Amount, uint32_t PricePerObject, bool Anonymous);
void SendCancelMarketOffer(const TMarketOfferID& OfferID);
void SendAcceptMarketOffer(const TMarketOfferID& OfferID, int Amount);
void SendModalDialogAnswer(uint32_t DialogID, int Button, int Choice);
void SendOpenPremiumShop(int Reason, const char* Category);
void SendRequestPremiumShopOffers(const char* Category);
void SendBuyPremiumShopOffer(uint32_t OfferID);
void SendBuyPremiumShopOfferWithName(uint32_t OfferID, const char* Name);
void SendOpenTransactionHistory();
void SendRequestTransactionHistoryPage(uint32_t Page);
