/*
 * Copies the records of a dialog CSV into rows and answers look-ups by scanning them from the
 * front. Load and FindShortRecords use the same parser and the same length test, so a change to
 * one must be made in the other. Pointers handed out by the look-ups point into rowList and dangle
 * after the next Load, while FindEvery returns copies.
 */
#include "game/dialog/dialog_table.h"

#include "engine/core/log.h"
#include "game/dialog/dialog_csv.h"

namespace tf {

TF_REGISTER_COMPONENT(DialogDefaultData) { type.Field("TapToTalkDefaultText", &DialogDefaultData::TapToTalkDefaultText); }

TF_REGISTER_COMPONENT(DialogTable) { type.Field("file", &DialogTable::file); }

std::string DialogTable::Describe(const ShortRecord& record) {
  return std::to_string(record.values) + " values, " + std::to_string(kColumns) + " expected";
}

void DialogTable::Load(const TextAsset* csv) {
  rowList.clear();
  isLoaded = false;
  if (!csv) return;
  const std::vector<CsvRecord> records = ParseDialogCsv(csv->Text());
  // Starts at 1 to pass over the header. With no records, or a header alone, the loop never runs
  // and the table counts as loaded with no rows.
  for (size_t r = 1; r < records.size(); ++r) {
    const std::vector<std::string>& v = records[r].values;
    if (v.size() < kColumns) {
      Log::ErrorF("Dialog file {}: line {}: {}; the lines from there on are not loaded", csv->Path(), records[r].line,
                  Describe({records[r].line, v.size()}));
      return;
    }
    Row row;
    // Row declares its members in a different order from the file's columns, so each value is
    // assigned by name: column 4 is the male text, column 5 the female.
    row.id = v[0];
    row.entity_id = v[1];
    row.entity_name = v[2];
    row.title_dialog = v[3];
    row.content_dialog_male = v[4];
    row.content_dialog_female = v[5];
    rowList.push_back(std::move(row));
  }
  isLoaded = true;
}

const DialogTable::Row* DialogTable::GetAt(int i) const {
  if (i < 0 || i >= NumRows()) return nullptr;
  return &rowList[static_cast<size_t>(i)];
}

const DialogTable::Row* DialogTable::FindFirst(Column column, std::string_view find) const {
  for (const Row& row : rowList) {
    if (row.*column == find) return &row;
  }
  return nullptr;
}

std::vector<DialogTable::Row> DialogTable::FindEvery(Column column, std::string_view find) const {
  std::vector<Row> found;
  for (const Row& row : rowList) {
    if (row.*column == find) found.push_back(row);
  }
  return found;
}

std::vector<DialogTable::ShortRecord> DialogTable::FindShortRecords(std::string_view csv) {
  std::vector<ShortRecord> found;
  const std::vector<CsvRecord> records = ParseDialogCsv(csv);
  for (size_t r = 1; r < records.size(); ++r) {
    if (records[r].values.size() < kColumns) found.push_back({records[r].line, records[r].values.size()});
  }
  return found;
}

}  // namespace tf
