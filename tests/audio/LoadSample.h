#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/SampleLoader.h"
#include "audio/support/ByteWriter.h"
#include "base/TextConversion.h"

namespace cw::audio::testing {

// Runs a loader over in-memory bytes.
inline std::unique_ptr<SampleLoader> loadBytes(const Bytes& bytes, bool infoOnly = false) {
    auto loader = std::make_unique<SampleLoader>(std::filesystem::path());
    loader->setData(bytes);
    loader->setInfoOnly(infoOnly);
    loader->runToCompletion();
    return loader;
}

inline std::string messageOf(const SampleLoader& loader) {
    return base::toUtf8(loader.message());
}

// A file that the loader must refuse with `message`. Each reader's tests instantiate
// LoaderMessageTest with their own table.
struct MessageCase {
    const char* name;
    Bytes file;
    const char* message;
};

class LoaderMessageTest : public ::testing::TestWithParam<MessageCase> {};

inline std::string messageCaseName(const ::testing::TestParamInfo<MessageCase>& info) {
    return info.param.name;
}

}  // namespace cw::audio::testing
