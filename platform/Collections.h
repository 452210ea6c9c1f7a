// The class library's collections as the game uses them: CList (CObList, CPtrList), a doubly
// linked list walked by POSITION, and CMap, a hash map of a fixed number of buckets. Both take
// their nodes from blocks of a given size (10 by default), as the class library does.
//
//   POSITION pos = list.GetHeadPosition();
//   while (pos != nullptr) { CObject* p = list.GetNext(pos); ... }   // head to tail
//   POSITION pos = map.GetStartPosition();
//   while (pos != nullptr) { map.GetNextAssoc(pos, key, value); ... }  // bucket by bucket
//
// A map walk goes through the buckets in order, and inside a bucket from the association added
// last. An integer key's bucket is (key >> 4) modulo the table size (17 unless InitHashTable
// set another while the map was empty). Removing the element a POSITION names makes that
// POSITION invalid; the others stay.
#pragma once
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/Object.h"

struct CPositionTag;
using POSITION = CPositionTag*;

// Nodes handed out from blocks; freed nodes are reused, and every block goes with the pool.
template <class Node>
class CNodePool {
 public:
  explicit CNodePool(INT_PTR nBlockSize) : m_nBlockSize(nBlockSize < 1 ? 1 : nBlockSize) {}
  CNodePool(const CNodePool&) = delete;
  CNodePool& operator=(const CNodePool&) = delete;

  Node* New() {
    if (m_pFree == nullptr) Grow();
    Node* node = m_pFree;
    m_pFree = node->pNext;
    *node = Node{};
    return node;
  }
  void Free(Node* node) {
    *node = Node{};
    node->pNext = m_pFree;
    m_pFree = node;
  }
  void FreeAll() {
    m_blocks.clear();
    m_pFree = nullptr;
  }

 private:
  void Grow() {
    auto block = std::make_unique<Node[]>(static_cast<std::size_t>(m_nBlockSize));
    for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i) {
      block[static_cast<std::size_t>(i)].pNext = m_pFree;
      m_pFree = &block[static_cast<std::size_t>(i)];
    }
    m_blocks.push_back(std::move(block));
  }

  INT_PTR m_nBlockSize;
  Node* m_pFree = nullptr;
  std::vector<std::unique_ptr<Node[]>> m_blocks;
};

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
  struct CNode {
    CNode* pNext = nullptr;
    CNode* pPrev = nullptr;
    TYPE data{};
  };
  static CNode* NodeOf(POSITION pos) { return reinterpret_cast<CNode*>(pos); }
  static POSITION PosOf(CNode* node) { return reinterpret_cast<POSITION>(node); }

 public:
  explicit CList(INT_PTR nBlockSize = 10) : m_pool(nBlockSize) {}
  ~CList() override = default;

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  TYPE& GetHead() { return m_pHead->data; }
  const TYPE& GetHead() const { return m_pHead->data; }
  TYPE& GetTail() { return m_pTail->data; }
  const TYPE& GetTail() const { return m_pTail->data; }
  TYPE RemoveHead() {
    TYPE value = m_pHead->data;
    RemoveAt(PosOf(m_pHead));
    return value;
  }
  TYPE RemoveTail() {
    TYPE value = m_pTail->data;
    RemoveAt(PosOf(m_pTail));
    return value;
  }

  POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(PosOf(m_pHead), newElement); }
  POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(PosOf(m_pTail), newElement); }
  void AddTail(const CList* pNewList) {
    for (CNode* n = pNewList != nullptr ? pNewList->m_pHead : nullptr; n != nullptr; n = n->pNext) AddTail(n->data);
  }
  void RemoveAll() {
    m_pool.FreeAll();
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
  }

  POSITION GetHeadPosition() const { return PosOf(m_pHead); }
  POSITION GetTailPosition() const { return PosOf(m_pTail); }
  // The element at pos; pos moves to the next (null after the tail) or the previous one.
  TYPE& GetNext(POSITION& rPosition) {
    CNode* n = NodeOf(rPosition);
    rPosition = PosOf(n->pNext);
    return n->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const {
    CNode* n = NodeOf(rPosition);
    rPosition = PosOf(n->pNext);
    return n->data;
  }
  TYPE& GetPrev(POSITION& rPosition) {
    CNode* n = NodeOf(rPosition);
    rPosition = PosOf(n->pPrev);
    return n->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const {
    CNode* n = NodeOf(rPosition);
    rPosition = PosOf(n->pPrev);
    return n->data;
  }
  TYPE& GetAt(POSITION position) { return NodeOf(position)->data; }
  const TYPE& GetAt(POSITION position) const { return NodeOf(position)->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { NodeOf(pos)->data = newElement; }
  void RemoveAt(POSITION position) {
    CNode* n = NodeOf(position);
    (n->pPrev != nullptr ? n->pPrev->pNext : m_pHead) = n->pNext;
    (n->pNext != nullptr ? n->pNext->pPrev : m_pTail) = n->pPrev;
    m_pool.Free(n);
    if (--m_nCount == 0) RemoveAll();  // the blocks go with the last element
  }

  // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
    CNode* at = NodeOf(position);
    return Link(at != nullptr ? at->pPrev : nullptr, at != nullptr ? at : m_pHead, newElement);
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
    CNode* at = NodeOf(position);
    return Link(at != nullptr ? at : m_pTail, at != nullptr ? at->pNext : nullptr, newElement);
  }

  // The first position holding the value after startAfter (null: from the head); null when none.
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
    for (CNode* n = startAfter != nullptr ? NodeOf(startAfter)->pNext : m_pHead; n != nullptr; n = n->pNext)
      if (n->data == searchValue) return PosOf(n);
    return nullptr;
  }
  POSITION FindIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CNode* n = m_pHead;
    while (nIndex-- > 0) n = n->pNext;
    return PosOf(n);
  }

 private:
  // A new node between two neighbours (null: the list's end on that side).
  POSITION Link(CNode* pPrev, CNode* pNext, ARG_TYPE newElement) {
    CNode* n = m_pool.New();
    n->data = newElement;
    n->pPrev = pPrev;
    n->pNext = pNext;
    (pPrev != nullptr ? pPrev->pNext : m_pHead) = n;
    (pNext != nullptr ? pNext->pPrev : m_pTail) = n;
    ++m_nCount;
    return PosOf(n);
  }

  CNodePool<CNode> m_pool;
  CNode* m_pHead = nullptr;
  CNode* m_pTail = nullptr;
  INT_PTR m_nCount = 0;
};

class CObList : public CList<CObject*, CObject*> {
  DECLARE_DYNCREATE(CObList)

 public:
  explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

class CPtrList : public CList<void*, void*> {
  DECLARE_DYNCREATE(CPtrList)

 public:
  explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

// The bucket number before the modulo: an integer key shifted right by four.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
  static_assert(std::is_integral_v<std::remove_cv_t<std::remove_reference_t<ARG_KEY>>> ||
                    std::is_pointer_v<std::remove_cv_t<std::remove_reference_t<ARG_KEY>>>,
                "a key the class library hashes");
  if constexpr (std::is_pointer_v<std::remove_cv_t<std::remove_reference_t<ARG_KEY>>>)
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(key) >> 4);
  else
    return static_cast<UINT>(static_cast<UINT_PTR>(key) >> 4);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
  struct CAssoc {
    CAssoc* pNext = nullptr;
    UINT nHashValue = 0;  // the bucket
    KEY key{};
    VALUE value{};
  };

 public:
  static constexpr UINT kDefaultHashTableSize = 17;

  explicit CMap(INT_PTR nBlockSize = 10) : m_pool(nBlockSize) {}
  ~CMap() override = default;

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }
  UINT GetHashTableSize() const { return m_nHashTableSize; }
  // Only while the map is empty; the buckets are made now or with the first association.
  void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
    if (m_nCount != 0 || hashSize == 0) return;
    m_nHashTableSize = hashSize;
    m_buckets.clear();
    if (bAllocNow) m_buckets.assign(hashSize, nullptr);
  }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    const CAssoc* a = Find(key);
    if (a == nullptr) return FALSE;
    rValue = a->value;
    return TRUE;
  }
  // The value under the key, made (value-initialised) when there is none.
  VALUE& operator[](ARG_KEY key) {
    if (CAssoc* a = Find(key)) return a->value;
    if (m_buckets.empty()) m_buckets.assign(m_nHashTableSize, nullptr);
    CAssoc* a = m_pool.New();
    a->nHashValue = HashKey<ARG_KEY>(key) % m_nHashTableSize;
    a->key = key;
    a->pNext = m_buckets[a->nHashValue];
    m_buckets[a->nHashValue] = a;
    ++m_nCount;
    return a->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  BOOL RemoveKey(ARG_KEY key) {
    if (m_buckets.empty()) return FALSE;
    CAssoc** link = &m_buckets[HashKey<ARG_KEY>(key) % m_nHashTableSize];
    for (CAssoc* a = *link; a != nullptr; link = &a->pNext, a = a->pNext) {
      if (a->key == key) {
        *link = a->pNext;
        m_pool.Free(a);
        if (--m_nCount == 0) RemoveAll();
        return TRUE;
      }
    }
    return FALSE;
  }
  void RemoveAll() {
    m_buckets.clear();
    m_pool.FreeAll();
    m_nCount = 0;
  }

  POSITION GetStartPosition() const {
    return m_nCount == 0 ? nullptr : reinterpret_cast<POSITION>(const_cast<CAssoc*>(FirstFrom(0)));
  }
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    const CAssoc* a = reinterpret_cast<const CAssoc*>(rNextPosition);
    rKey = a->key;
    rValue = a->value;
    const CAssoc* next = a->pNext != nullptr ? a->pNext : FirstFrom(a->nHashValue + 1);
    rNextPosition = reinterpret_cast<POSITION>(const_cast<CAssoc*>(next));
  }

 private:
  const CAssoc* Find(ARG_KEY key) const {
    if (m_buckets.empty()) return nullptr;
    for (const CAssoc* a = m_buckets[HashKey<ARG_KEY>(key) % m_nHashTableSize]; a != nullptr; a = a->pNext)
      if (a->key == key) return a;
    return nullptr;
  }
  CAssoc* Find(ARG_KEY key) { return const_cast<CAssoc*>(static_cast<const CMap*>(this)->Find(key)); }
  const CAssoc* FirstFrom(UINT bucket) const {
    for (UINT b = bucket; b < m_buckets.size(); ++b)
      if (m_buckets[b] != nullptr) return m_buckets[b];
    return nullptr;
  }

  CNodePool<CAssoc> m_pool;
  std::vector<CAssoc*> m_buckets;
  UINT m_nHashTableSize = kDefaultHashTableSize;
  INT_PTR m_nCount = 0;
};
