/*
 * Turns one server dialog packet into a heap record and two queued GUI messages. Fields are read
 * strictly in packet order, since each read advances the shared frame reader.
 */
#include <memory>
#include <string>

#include "protocol/GamePackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "support/ActionStateWord.h"
#include "support/MyException.h"

namespace {

std::string TakeString() {
  std::unique_ptr<char[]> Text(GetNewString());
  return Text ? std::string(Text.get()) : std::string();
}

// A one-byte count precedes the entries, so a list holds 0 to 255 of them.
void ReadEntries(std::vector<TServerModalDialogData::TEntry>& Entries) {
  const int Count = GetByte();
  for (int i = 0; i < Count; ++i) {
    TServerModalDialogData::TEntry Entry;
    Entry.Text = TakeString();
    Entry.Id = GetByte();
    Entries.push_back(std::move(Entry));
  }
}

}  // namespace

// Nothing is queued until the last field is read, so a read that throws leaves the queue as it
// was. The record is released only after its push returned; until then a throw still frees it.
void ReceiveShowModalDialog() {
  ORVEK_TRY {
    auto Record = std::make_unique<TServerModalDialogData>();
    Record->DialogId = GetU32();
    Record->Title = TakeString();
    Record->Message = TakeString();
    ReadEntries(Record->Buttons);
    ReadEntries(Record->Choices);
    Record->EscapeButton = GetByte();
    Record->EnterButton = GetByte();
    const int Priority = GetByte();
    if (!GUIMessageQueue.IsEmpty() && GUIMessageQueue.GetFirstMessage()->Type == MSG_SERVER_MODAL_DIALOG_END)
      SetActionState(ACTIONSTATE_NONE);
    GUIMessageQueue.PushMessage({MSG_SERVER_MODAL_DIALOG, MessageWord(Record.get()), 0});
    Record.release();
    GUIMessageQueue.PushMessage({MSG_SERVER_MODAL_DIALOG_END, Priority, 0});
  }
  ORVEK_CATCH0()
}
