// print: the items of an account or a group as the desktop program prints them, into a PDF file.

#include <array>
#include <limits>
#include <sstream>

#include <QPdfWriter>
#include <QString>

#include "cli/AccountSnapshot.h"
#include "cli/Commands.h"
#include "core/print/PrintLayout.h"
#include "platform/print/ItemTablePainter.h"

namespace quorvalen::cli {

namespace {

using print::PrintFieldId;

// Ties a word of the command line to the id of a print field. The same table serves --fields and
// --sort, so a word added to it works for both.
struct FieldName
{
    std::string_view name;
    PrintFieldId id;
};

constexpr std::array<FieldName, 6> FieldNames{{{"due", PrintFieldId::DueBy},
                                               {"title", PrintFieldId::Title},
                                               {"message", PrintFieldId::Message},
                                               {"priority", PrintFieldId::Priority},
                                               {"status", PrintFieldId::Status},
                                               {"group", PrintFieldId::Group}}};

// The match is exact, including case: "due" is found, "Due" is not.
std::optional<std::int32_t> fieldNamed(std::string_view name)
{
    for (const FieldName& field : FieldNames) {
        if (field.name == name)
            return static_cast<std::int32_t>(field.id);
    }
    return std::nullopt;
}

// The comma-separated field names as ids; the title is always printed.
std::optional<std::vector<std::int32_t>> parseFields(const std::string& list, CliIo& io)
{
    // An empty name between commas, as in "due,,title", is an unknown field and is refused, while
    // a comma at the end adds no name. An empty list gives the title alone.
    std::vector<std::int32_t> ids;
    std::istringstream stream(list);
    for (std::string name; std::getline(stream, name, ',');) {
        const auto id = fieldNamed(name);
        if (!id) {
            usageError(io, "unknown field '" + name + "' for --fields.");
            return std::nullopt;
        }
        // A repeated field keeps its first place: "due,title,due" gives due, title.
        if (!print::hasField(ids, static_cast<PrintFieldId>(*id)))
            ids.push_back(*id);
    }
    // When not named, the title goes last: "due,group" gives due, group, title.
    if (!print::hasField(ids, PrintFieldId::Title))
        ids.push_back(static_cast<std::int32_t>(PrintFieldId::Title));
    return ids;
}

// Used when --fields is not given. It keeps the order of the settings and adds a lacking title at
// the end, just as parseFields does.
std::vector<std::int32_t> storedFields(CliSession& session)
{
    std::vector<std::int32_t> ids;
    for (const auto& field : session.settings().printFields().fields)
        ids.push_back(field.id);
    if (!print::hasField(ids, PrintFieldId::Title))
        ids.push_back(static_cast<std::int32_t>(PrintFieldId::Title));
    return ids;
}

} // namespace

// Checks the options first, so that a wrong one is reported before the account is read. Then it
// gathers the rows of the chosen groups, sorts them as one list and hands them to the painter.
ExitCode printItems(Invocation& call)
{
    CliIo& io = call.session.io();
    if (!call.options.pdf || call.options.pdf->empty())
        return usageError(io, "print needs --pdf FILE.");
    print::PrintJobSpec spec;
    if (call.options.fields) {
        // parseFields has already reported the unknown field, so only the exit code is left to
        // return.
        auto fields = parseFields(*call.options.fields, io);
        if (!fields)
            return ExitCode::UsageError;
        spec.fields = std::move(*fields);
    } else {
        spec.fields = storedFields(call.session);
    }
    // The stored order holds unless --sort names another. The sort field is not checked against
    // the printed ones, so items can be sorted by due date without that column.
    std::int32_t sortBy = call.session.settings().printFields().sortBy;
    if (call.options.sort) {
        const auto field = fieldNamed(*call.options.sort);
        if (!field)
            return usageError(io, "unknown field '" + *call.options.sort + "' for --sort.");
        sortBy = *field;
    }

    AccountSnapshot snapshot;
    if (const ExitCode read = readAccount(call.session, call.args.at(0), snapshot); read != ExitCode::Success)
        return read;
    // The header names the account, or the group when one is given below.
    std::string printedName = call.args.at(0);
    // Without a group argument all groups of the account are printed; with one, this list is
    // replaced by that single group.
    std::vector<const model::CToDoGroup*> groups = snapshot.groups;
    if (call.args.size() > 1) {
        const model::CToDoGroup* group = snapshot.group(call.args.at(1));
        if (group == nullptr) {
            io.err << "There is no group '" << call.args.at(1) << "' in " << call.args.at(0) << ".\n";
            return ExitCode::Failure;
        }
        groups = {group};
        printedName = group->name();
    }
    for (const model::CToDoGroup* group : groups) {
        // Each row carries the name of its group, because rows of different groups share one list
        // and sorting may mix them.
        for (const auto& item : group->items())
            spec.rows.push_back({item, group->name()});
    }
    print::sortRows(spec.rows, sortBy);
    spec.header = print::headerText({}, printedName);

    QPdfWriter writer(QString::fromStdString(*call.options.pdf));
    writer.setResolution(600);
    writer.setTitle(QStringLiteral("Quorvalen"));
    writer.setCreator(QStringLiteral("Quorvalen"));
    print::applyPrintMargins(writer);
    // Scripts take an empty selection as a failure rather than a page of headers.
    if (spec.rows.empty()) {
        io.err << "There are no items to print.\n";
        return ExitCode::Failure;
    }
    // From page 1 to the largest int, which means every page, however many the rows need.
    switch (print::printPages(writer, spec, 1, std::numeric_limits<int>::max(), {})) {
    case print::PrintOutcome::Printed:
        return ExitCode::Success;
    // Both outcomes leave the switch for the failure below. With no default label, a compiler can
    // warn when an outcome is added and not handled here.
    case print::PrintOutcome::Cancelled:
    case print::PrintOutcome::CouldNotStart:
        break;
    }
    io.err << "Could not start print job.\n";
    return ExitCode::Failure;
}

} // namespace quorvalen::cli
