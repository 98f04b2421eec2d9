/*
 * Shows only the last component of the project path, converted to UTF-16; an empty path gives the
 * untitled form.
 */
#include "app/WindowTitle.h"

#include "base/TextConversion.h"

namespace cw::app {

std::u16string windowTitle(const model::CratewrightModel& model) {
    std::u16string title = u"Untitled";
    if (!model.projectPath().empty())
        title = base::toUtf16(model.projectPath().filename().string());
    if (model.edited().isOn()) title += u'*';
    title += u" - vQx Cratewright";
    return title;
}

}  // namespace cw::app
