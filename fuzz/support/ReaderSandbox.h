#pragma once

#include <QTemporaryDir>
#include <memory>

namespace halvane {
struct CommandContext;
class StagingStore;
} // namespace halvane

namespace halvane::fuzz {

using ResponseReader = bool (*)(CommandContext& ctx);

// A staging database of its own in a temporary folder, for reading one
// response after another: each read starts from a new session and empty
// staged tables.
class ReaderSandbox {
public:
    ReaderSandbox();
    ~ReaderSandbox();

    // Reads the response once under each way of setting the reading up.
    void read(ResponseReader reader, const QString& response);

private:
    void emptyStagedTables();

    QTemporaryDir m_dir;
    std::unique_ptr<StagingStore> m_staging;
};

} // namespace halvane::fuzz
