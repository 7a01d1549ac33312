/*
 * Frees the texts that the edit records own; holds the current report pointer.
 */
#include "protocol/MessagePayloads.h"

#include "support/MyException.h"

TReportData* CurrentReportData = nullptr;

TEditTextData::~TEditTextData() {
  // Texts never set are null, which delete[] accepts.
  delete[] Text;
  delete[] Author;
  delete[] Date;
}

TEditListData::~TEditListData() { delete[] Text; }
