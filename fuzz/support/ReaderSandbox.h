#pragma once

#include "import/ResponseReaders.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace halvane {
class StagingStore;
} // namespace halvane

namespace halvane::fuzz {

// A staging database of its own in a temporary folder, for reading one
// response after another: each read starts from a new session and empty
// staged tables.
class ReaderSandbox {
public:
    ReaderSandbox();
    ~ReaderSandbox();

    // Reads the response once under each way of setting the reading up.
    void read(ListResponseReader reader, const QByteArray& response);
    // The same, each time from a line with nothing carried over.
    void read(SalesResponseReader reader, const QByteArray& response);

private:
    void readEachWay(const std::function<void(CommandContext&)>& read);
    void emptyStagedTables();

    QTemporaryDir m_dir;
    std::unique_ptr<StagingStore> m_staging;
};

} // namespace halvane::fuzz
