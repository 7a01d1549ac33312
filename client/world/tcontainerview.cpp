/*
 * Keeps the shown page of a container as a vector that stands for a slice of a longer list, and
 * the open views in a map by id. Callers pass indices in the whole container, and the methods
 * subtract the index of the first object to reach the vector. The total is counted apart from the
 * vector, because objects may lie off the page. Range checks run before the vector or the total
 * changes, so a call that a check refuses leaves the view as it was.
 */
#include "world/tcontainerview.h"

#include <climits>
#include <cstdint>
#include <utility>

#include "support/MyException.h"

TContainerView::TContainerView(int ID, const TObjectInstance& Icon, const std::string& Name, bool HasParent,
                               bool AcceptsDrops, bool IsPaginationEnabled, int SlotsPerPage, int TotalObjects,
                               int IndexOfFirstObject)
    : m_ID(ID),
      m_Icon(Icon),
      m_Name(Name),
      m_HasParent(HasParent),
      m_AcceptsDrops(AcceptsDrops),
      m_IsPaginationEnabled(IsPaginationEnabled),
      m_NumberOfSlotsPerPage(SlotsPerPage),
      m_NumberOfTotalObjects(TotalObjects),
      m_IndexOfFirstObject(IndexOfFirstObject) {
  ORVEK_CHECK1(m_ID >= 0, m_ID);
  ORVEK_CHECK1(m_ID < TContainerViewManager::MAX_CONTAINER_VIEWS, m_ID);
  ORVEK_CHECK_TEXT(m_Icon.Type != 0, "m_Icon != 0", "m_Icon", m_Icon, "", 0);
  ORVEK_CHECK1(static_cast<int>(m_Name.size()) > 0, m_Name.c_str());
  ORVEK_CHECK1(static_cast<int>(m_Name.size()) < TContainerViewManager::MAX_NAME_LENGTH,
               m_Name.c_str());
  ORVEK_CHECK1(m_NumberOfSlotsPerPage > 0, m_NumberOfSlotsPerPage);
  ORVEK_CHECK1(m_IndexOfFirstObject >= 0, m_IndexOfFirstObject);
  ORVEK_CHECK2(m_IndexOfFirstObject <= m_NumberOfTotalObjects, m_IndexOfFirstObject,
               m_NumberOfTotalObjects);
  // The slot count was checked above, so the remainder cannot divide by zero. With 4 slots a
  // paginated view may start at 0, 4 or 8, but not at 5.
  ORVEK_CHECK1(!m_IsPaginationEnabled || (m_IndexOfFirstObject % m_NumberOfSlotsPerPage == 0),
               m_IndexOfFirstObject);
}

void TContainerView::InsertObject(int Index, const TObjectInstance& Obj) {
  // The total comes from the server; it must not wrap.
  ORVEK_CHECK1(m_NumberOfTotalObjects < INT_MAX, m_NumberOfTotalObjects);
  // Filling the page counts too: a view opened with a total of 12 reports 20 after eight inserts.
  if (Obj.Type != 0) {
    // Summed in 64 bits, since a first index near INT_MAX plus the page size would overflow an
    // int.
    const int64_t PageEnd = int64_t{m_IndexOfFirstObject} + getNumberOfObjects();
    ORVEK_CHECK1(Index >= m_IndexOfFirstObject, Index);
    ORVEK_CHECK_TEXT(Index <= PageEnd, "Index <= m_IndexOfFirstObject + getNumberOfObjects()", "Index", Index, "", 0);
    m_Objects.insert(m_Objects.begin() + (Index - m_IndexOfFirstObject), Obj);
    // An insert at the end of a full page passes the range check, and the new object itself is
    // dropped here.
    if (getNumberOfObjects() > m_NumberOfSlotsPerPage) m_Objects.pop_back();
  }
  ++m_NumberOfTotalObjects;
}

void TContainerView::ChangeObject(int Index, const TObjectInstance& Obj) {
  const int64_t PageEnd = int64_t{m_IndexOfFirstObject} + getNumberOfObjects();
  ORVEK_CHECK1(Index >= m_IndexOfFirstObject, Index);
  ORVEK_CHECK_TEXT(Index < PageEnd, "Index < m_IndexOfFirstObject + getNumberOfObjects()", "Index", Index, "", 0);
  ORVEK_CHECK_TEXT(Obj.Type != 0, "Obj != 0", "Obj", Obj, "", 0);
  m_Objects[static_cast<size_t>(Index - m_IndexOfFirstObject)] = Obj;
}

void TContainerView::DeleteObject(int Index, const TObjectInstance& Obj) {
  ORVEK_CHECK2(Index >= 0, Index, m_NumberOfTotalObjects);
  ORVEK_CHECK2(Index < m_NumberOfTotalObjects, Index, m_NumberOfTotalObjects);
  const int64_t PageEnd = int64_t{m_IndexOfFirstObject} + getNumberOfObjects();
  if (Index >= m_IndexOfFirstObject && Index < PageEnd) {
    // Erasing before appending keeps a full page of 8 at 8 objects when another moves up; without
    // one it shrinks to 7.
    m_Objects.erase(m_Objects.begin() + (Index - m_IndexOfFirstObject));
    if (Obj.Type != 0) m_Objects.push_back(Obj);
  }
  --m_NumberOfTotalObjects;
}

const TObjectInstance& TContainerView::GetObject(int Index) const {
  const int64_t PageEnd = int64_t{m_IndexOfFirstObject} + getNumberOfObjects();
  ORVEK_CHECK1(Index >= m_IndexOfFirstObject, Index);
  ORVEK_CHECK_TEXT(Index < PageEnd, "Index < m_IndexOfFirstObject + getNumberOfObjects()", "Index", Index, "", 0);
  return m_Objects[static_cast<size_t>(Index - m_IndexOfFirstObject)];
}

TContainerView* TContainerViewManager::OpenView(int ID, const TObjectInstance& Icon, const std::string& Name,
                                                bool HasParent, bool AcceptsDrops, bool IsPaginationEnabled,
                                                int SlotsPerPage, int TotalObjects, int IndexOfFirstObject) {
  auto View = std::make_shared<TContainerView>(ID, Icon, Name, HasParent, AcceptsDrops, IsPaginationEnabled,
                                               SlotsPerPage, TotalObjects, IndexOfFirstObject);
  // emplace leaves an existing entry alone, so without this erase the old view would stay and
  // Result would point to a destroyed one.
  Views.erase(ID);
  TContainerView* Result = View.get();
  Views.emplace(ID, std::move(View));
  return Result;
}

TContainerView* TContainerViewManager::FindView(int ID) const {
  const auto Entry = Views.find(ID);
  return Entry != Views.end() ? Entry->second.get() : nullptr;
}

int TContainerViewManager::GetFreeID() const {
  for (int ID = 0; ID < MAX_CONTAINER_VIEWS; ++ID) {
    if (Views.find(ID) == Views.end()) return ID;
  }
  // This value fails the constructor's id check, so OpenView throws if it is passed on.
  return MAX_CONTAINER_VIEWS;
}

void TContainerViewManager::CloseView(int ID) { Views.erase(ID); }

void TContainerViewManager::CloseAllViews() { Views.clear(); }
