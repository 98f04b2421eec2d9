#include "app/StateLoader.h"

#include <utility>

#include "controller/JsonFile.h"

namespace cw::app {

StateLoader::StateLoader(std::filesystem::path path, Done done) : done_(std::move(done)) {
    arrived_.signal().connect([this](tasks::ThreadCallback&) { deliver(); });
    // The result is written before the thread ends, and read only after joining it.
    reader_ = std::jthread([this, path = std::move(path)] {
        try {
            result_.tree = controller::readJsonFile(path);
        } catch (...) {
            result_.error = std::current_exception();
        }
        arrived_.requestCallback();
    });
}

StateLoader::~StateLoader() = default;

void StateLoader::deliver() {
    reader_.join();
    if (done_) std::exchange(done_, {})(std::move(result_));
}

}  // namespace cw::app
