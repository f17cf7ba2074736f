/*
 * Hands out shared pictures from one lazily built table of owned pointers. A request makes the
 * table if needed, then the one entry asked for; a release deletes both, so pointers handed out
 * before it must not be used afterwards.
 */
#include "graphics/CommonPictures.h"

#include <array>

#include "graphics/CPicture.h"

namespace tsumugi {

namespace {

using Table = std::array<CPicture*, kCommonPictureCount>;

// The process-wide table, null until the first request.
Table*& CommonTable() {
  static Table* table = nullptr;
  return table;
}

}  // namespace

CPicture* GetCommonPicture(int32_t number) {
  // Both -1 and 200 end up sharing picture 0.
  if (number < 0 || number >= kCommonPictureCount) number = 0;
  Table*& table = CommonTable();
  if (!table) {
    table = new Table();
    table->fill(nullptr);
  }
  // A reference into the table, so the new picture is stored for later callers.
  CPicture*& entry = (*table)[static_cast<size_t>(number)];
  // Empty: made as a picture without a name, so nothing is loaded.
  if (!entry) entry = new CPicture(static_cast<const char*>(nullptr));
  return entry;
}

void ReleaseCommonPictures() {
  Table*& table = CommonTable();
  if (!table) return;
  for (CPicture*& entry : *table) {
    if (!entry) continue;
    entry->Release();
    delete entry;
    entry = nullptr;
  }
  delete table;
  // Null again, so a second release returns early.
  table = nullptr;
}

int32_t CommonPictureCount() {
  const Table* table = CommonTable();
  if (!table) return 0;
  int32_t n = 0;
  for (const CPicture* entry : *table) n += entry ? 1 : 0;
  return n;
}

CCommonPictureHolder::CCommonPictureHolder() { ReleaseCommonPictures(); }
CCommonPictureHolder::~CCommonPictureHolder() { ReleaseCommonPictures(); }

}  // namespace tsumugi
