#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include <QByteArray>

#include "core/model/ToDoItem.h"

namespace quorvalen::cli {

// Larger files are refused before they are read whole.
inline constexpr qsizetype MaxImportBytes = qsizetype{256} * 1024 * 1024;

// A group of an import file and its items, in file order. The items' ids are handed out anew.
struct ImportedGroup
{
    std::string name;
    std::vector<model::CToDoItem> items;
};

// What an import file holds once every part of it has been checked.
struct ImportPlan
{
    std::vector<ImportedGroup> groups;
    std::string error; // the first problem; the plan is empty when set

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Reads a file written by the export. Fields that are missing keep the value of freshItem; a field
// of the wrong type or a number out of range for its field refuses the whole file, so that an import
// never applies part of it. A "...Bytes" companion field is preferred to its text field.
ImportPlan readImport(const QByteArray& json, const model::CToDoItem& freshItem);

// An import file read and checked, or the message that refuses it.
struct ImportInput
{
    std::string failure;
    ImportPlan plan;
};

// Reads the file an import names (typed as given, "-" for in) and checks it. Touches no account, so
// the desktop program runs it away from its window.
ImportInput readImportInput(const std::string& typed,
                            const std::filesystem::path& file,
                            std::istream& in,
                            const model::CToDoItem& freshItem);

} // namespace quorvalen::cli
