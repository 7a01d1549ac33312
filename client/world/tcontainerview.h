// The client's copy of an open container: identity, icon, name, how many
// objects it holds and the objects of the page that is shown; and the
// manager that holds the open views by container id.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/Singleton.h"
#include "world/ObjectInstance.h"

class TContainerView {
 public:
  // Stores the values with an empty page, then checks them; a view that
  // fails a check is not built.
  TContainerView(int ID, const TObjectInstance& Icon, const std::string& Name, bool HasParent, bool AcceptsDrops,
                 bool IsPaginationEnabled, int SlotsPerPage, int TotalObjects, int IndexOfFirstObject);

  // Indices are indices in the whole container. An object of type 0 stands
  // for one that is not on the shown page.
  void InsertObject(int Index, const TObjectInstance& Obj);
  void ChangeObject(int Index, const TObjectInstance& Obj);
  // Obj is the object that moves up into the page's last position, or an
  // object of type 0 when none does.
  void DeleteObject(int Index, const TObjectInstance& Obj);
  const TObjectInstance& GetObject(int Index) const;

  int getID() const { return m_ID; }
  const TObjectInstance& getIcon() const { return m_Icon; }
  const std::string& getName() const { return m_Name; }
  bool hasParent() const { return m_HasParent; }
  bool acceptsDrops() const { return m_AcceptsDrops; }
  bool isPaginationEnabled() const { return m_IsPaginationEnabled; }
  int getNumberOfSlotsPerPage() const { return m_NumberOfSlotsPerPage; }
  int getNumberOfTotalObjects() const { return m_NumberOfTotalObjects; }
  int getIndexOfFirstObject() const { return m_IndexOfFirstObject; }
  int getNumberOfObjects() const { return static_cast<int>(m_Objects.size()); }

 private:
  int m_ID;
  TObjectInstance m_Icon;
  std::string m_Name;
  bool m_HasParent;
  bool m_AcceptsDrops;
  bool m_IsPaginationEnabled;
  int m_NumberOfSlotsPerPage;
  int m_NumberOfTotalObjects;
  int m_IndexOfFirstObject;
  std::vector<TObjectInstance> m_Objects;
};

class TContainerViewManager : public TSingleton<TContainerViewManager> {
 public:
  static constexpr int MAX_CONTAINER_VIEWS = 16;
  static constexpr int MAX_NAME_LENGTH = 30;

  TContainerViewManager() = default;
  ~TContainerViewManager() override = default;

  // Builds the view, then replaces the one open under its id. When the new
  // view's checks fail, the old view stays. The pointer stays valid until the
  // entry is replaced or erased.
  TContainerView* OpenView(int ID, const TObjectInstance& Icon, const std::string& Name, bool HasParent,
                           bool AcceptsDrops, bool IsPaginationEnabled, int SlotsPerPage, int TotalObjects,
                           int IndexOfFirstObject);
  // The view of that id, or null.
  TContainerView* FindView(int ID) const;
  // The lowest id without a view; MAX_CONTAINER_VIEWS when all are in use.
  int GetFreeID() const;
  // The container was closed: its entry goes.
  void CloseView(int ID);
  // Every entry goes.
  void CloseAllViews();
  int GetNumberOfViews() const { return static_cast<int>(Views.size()); }

 private:
  std::map<int, std::shared_ptr<TContainerView>> Views;
};
