#include "controller/BankIdText.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "base/TextConversion.h"

namespace cw::controller {
namespace {

std::string compatibilityDecomposition(const std::string& utf8) {
    utf8proc_uint8_t* decomposed = nullptr;
    const utf8proc_ssize_t length = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()), utf8proc_ssize_t(utf8.size()),
        &decomposed, utf8proc_option_t(UTF8PROC_STABLE | UTF8PROC_COMPAT | UTF8PROC_DECOMPOSE));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(decomposed, &std::free);
    // The input is valid UTF-8 (made from UTF-16), so this fails only without memory; keeping
    // the undecomposed text then still drops every character outside the id's range.
    if (length < 0) return utf8;
    return {reinterpret_cast<const char*>(decomposed), size_t(length)};
}

}  // namespace

std::u16string bankIdPart(std::u16string_view text) {
    std::u16string part;
    for (const char c : compatibilityDecomposition(base::toUtf8(text))) {
        if (c >= '0' && c <= '9') {
            part += char16_t(c);
        } else if (c >= 'a' && c <= 'z') {
            part += char16_t(c);
        } else if (c >= 'A' && c <= 'Z') {
            part += char16_t(c - 'A' + 'a');
        }
    }
    return part;
}

std::u16string autoBankId(std::u16string_view author, std::u16string_view name) {
    std::u16string id;
    if (!author.empty()) id = bankIdPart(author);
    if (!name.empty()) {
        if (!author.empty()) id += u'.';
        id += bankIdPart(name);
    }
    return id;
}

}  // namespace cw::controller
