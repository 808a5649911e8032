#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace halvane {

// An edit list as an unattended run names it: by its caption in the window.
struct NamedEditList {
    QString name;
    QString reportFile;
    QString formula; // empty: every record
};

// The seven lists of the Print Import Edit List menu, then the review
// window's customer list.
const QList<NamedEditList>& namedEditLists();

// The list called name, in any letter case.
std::optional<NamedEditList> editListNamed(const QString& name);

} // namespace halvane
