/*
 * Caches Resource objects by name, so repeated requests for the same name return the same object.
 * The cache is a mutex-guarded list of heap-allocated resources, which keeps the returned
 * references valid while new entries are added.
 */
#include "ui/resources/Resource.h"

#include <forward_list>
#include <memory>
#include <mutex>

#include "base/TextConversion.h"
#include "ui/resources/EmbeddedFiles.h"

namespace cw::ui {

const Resource& Resource::get(std::u16string_view name) {
    static std::mutex mutex;
    static std::forward_list<std::unique_ptr<Resource>> cache;
    std::lock_guard lock(mutex);
    // Names are compared exactly, so "Icons/Drag.vec" and "icons/drag.vec" get separate entries
    // with the same bytes.
    for (const auto& resource : cache)
        if (resource->name() == name) return *resource;
    const std::u16string key(name);
    cache.push_front(std::make_unique<Resource>(key, findEmbeddedFile(base::toUtf8(key))));
    return *cache.front();
}

// UTF-8 names are converted and then share the UTF-16 cache.
const Resource& Resource::get(std::string_view name) { return get(base::toUtf16(name)); }

}  // namespace cw::ui
