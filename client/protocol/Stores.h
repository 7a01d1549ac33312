// Stores that server packets fill and dialogs read later: the prey slots, the
// store images' base address and the records that packets hand to their
// windows. A store tells its dialogs
// about every change through signals; a setter fires its signal only when
// the stored value really changes, and the subscribers run inside it.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "protocol/MessagePayloads.h"
#include "support/Signals.h"
#include "support/Singleton.h"

using TSignal = boost::signals2::signal<void()>;

// ---------------------------------------------------------------------------
// Prey.

enum EPreyState : int32_t {
  PREY_STATE_LOCKED = 0,
  PREY_STATE_INACTIVE = 1,
  PREY_STATE_ACTIVE = 2,
  PREY_STATE_SELECTION = 3,
  PREY_STATE_SELECTION_CHANGE_MONSTER = 4,
};

constexpr int32_t PREY_BONUS_NONE = 4;
constexpr int32_t PREY_UNLOCK_NONE = 2;
constexpr int PREY_SLOTS = 3;

struct TPreyMonster {
  std::string Name;
  int OutfitType = 0;
  // With an outfit: head, body, legs, feet and add-ons; with OutfitType 0 the
  // object type shown instead, in the first value.
  int Values[5] = {0, 0, 0, 0, 0};
};

// Two lists are equal when they name the same monsters in the same order.
bool SameMonsterList(const std::vector<TPreyMonster>& A, const std::vector<TPreyMonster>& B);

class TPreyData {
 public:
  explicit TPreyData(uint8_t SlotId);
  virtual ~TPreyData() = default;
  TPreyData(const TPreyData&) = delete;
  TPreyData& operator=(const TPreyData&) = delete;

  TSignal StateChanged;
  TSignal UnlockOptionChanged;
  TSignal TimeLeftChanged;
  TSignal FreeRerollChanged;
  TSignal BonusChanged;
  TSignal MonsterChanged;
  TSignal MonsterListChanged;

  uint8_t getSlotId() const { return SlotId; }
  int32_t getState() const { return State; }
  int32_t getUnlockOption() const { return UnlockOption; }
  int64_t getTimeLeft() const { return TimeLeft; }
  int32_t getBonusType() const { return BonusType; }
  uint16_t getBonusValue() const { return BonusValue; }
  uint8_t getBonusGrade() const { return BonusGrade; }
  const TPreyMonster& getMonster() const { return Monster; }
  int32_t getFreeRerollTime() const { return FreeRerollTime; }
  const std::vector<TPreyMonster>& getMonsterList() const { return MonsterList; }

  // The grade alone does not count as a change.
  void setBonus(int32_t Type, uint16_t Value, uint8_t Grade);
  void clearBonus();
  // A monster of the stored name counts as no change, whatever its outfit.
  void setMonster(const TPreyMonster& NewMonster);
  void clearMonster();
  void setMonsterList(const std::vector<TPreyMonster>& List);
  void setTimeLeft(int64_t Time);
  void setFreeRerollTime(int32_t Time);
  // Unlock option 2, no bonus, no monster, no list, no time left; the state
  // and the free-reroll time stay.
  void reset();

  // The state changes; each starts with reset.
  void setLocked(int32_t Option);
  void setInactive();
  void setActive(int32_t Type, uint16_t Value, uint8_t Grade, const TPreyMonster& NewMonster);
  void setSelection(const std::vector<TPreyMonster>& List);
  void setSelectionWithBonusChange(int32_t Type, uint16_t Value, uint8_t Grade, const std::vector<TPreyMonster>& List);

 private:
  void setState(int32_t NewState);
  void setUnlockOption(int32_t Option);

  uint8_t SlotId;
  int32_t State = PREY_STATE_INACTIVE;
  int32_t UnlockOption = PREY_UNLOCK_NONE;
  int64_t TimeLeft = 0;
  int32_t BonusType = PREY_BONUS_NONE;
  uint16_t BonusValue = 0;
  uint8_t BonusGrade = 0;
  TPreyMonster Monster;
  int32_t FreeRerollTime = 0;
  std::vector<TPreyMonster> MonsterList;
};

class TPreyStorage : public TSingleton<TPreyStorage> {
 public:
  TPreyStorage();
  ~TPreyStorage() override = default;

  TSignal ListRerollPriceChanged;
  TSignal BonusRerollsChanged;
  TSignal BalanceChanged;
  boost::signals2::signal<void(const std::string&)> PreyMessage;

  // Slot ids of 3 and above are ignored.
  virtual void setFreeRerollTime(uint8_t Slot, int32_t Time);
  virtual void setTimeLeft(uint8_t Slot, int64_t Time);
  virtual void setLocked(uint8_t Slot, int32_t UnlockOption);
  virtual void setInactive(uint8_t Slot);
  virtual void setActive(uint8_t Slot, int32_t BonusType, uint16_t BonusValue, uint8_t BonusGrade,
                         const TPreyMonster& Monster);
  virtual void setSelection(uint8_t Slot, const std::vector<TPreyMonster>& List);
  // Note the order: grade before value.
  virtual void setSelectionWithBonusChange(uint8_t Slot, int32_t BonusType, uint8_t BonusGrade, uint16_t BonusValue,
                                           const std::vector<TPreyMonster>& List);
  virtual void markSlotReceived(uint8_t Slot);
  // True when every slot has sent its state.
  virtual bool isComplete() const;
  virtual std::vector<std::shared_ptr<TPreyData>> getSlots() const;
  virtual void setListRerollPrice(int32_t Price);
  virtual int32_t getListRerollPrice() const;
  virtual void setBonusRerolls(int32_t Count);
  virtual int32_t getBonusRerolls() const;

  void notifyBalanceChanged() { BalanceChanged(); }

 private:
  std::vector<std::shared_ptr<TPreyData>> Slots;
  std::set<uint8_t> AwaitingSlots;
  int32_t ListRerollPrice = 0;
  int32_t BonusRerolls = 0;
};

// ---------------------------------------------------------------------------
// Store images.

// The base address of the store images as the last login success sent it;
// the image provider fetches from it (graphics/ImageProvider.h).
extern std::string StoreImageBase;

// ---------------------------------------------------------------------------
// Rule-violation reports.

// The time (seconds since 1970) at which the last rule-violation report was
// sent; the report dialog waits after it, and the server's answer to a
// report clears it.
extern int64_t LastReportTime;

// ---------------------------------------------------------------------------
// Records handed to windows with a GUI message; the message owns them and
// frees them by its type (protocol/MessagePayloads.h).

// The record of a survey invitation; the end date is widened without sign.
TSurveyInvitationData* InitSurveyInvitation(uint32_t Id, const std::string& Text, const std::string& Link,
                                            uint32_t EndDate);

// ---------------------------------------------------------------------------
// The renderer texts of the system information that the login request sends.

std::string GetLoginGLRenderer();
std::string GetLoginGLVersion();
