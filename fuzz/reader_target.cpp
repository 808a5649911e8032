// A response in the frame every reader shares, read by the reader this
// program was built for (HALVANE_FUZZ_READER), into a staging database.
#include "FuzzInput.h"
#include "ReaderSandbox.h"
#include "import/ResponseReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace halvane;
    static fuzz::ReaderSandbox sandbox;
    sandbox.read(HALVANE_FUZZ_READER,
                 QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
