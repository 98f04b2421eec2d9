#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/core/UIComponent.h"

namespace cw::mainwindow {

// Makes the components of a grid that show text: header titles and plain text cells.
struct GridCellMaker {
    std::function<std::shared_ptr<ui::UIComponent>(const std::u16string& text)> header;
    std::function<std::shared_ptr<ui::UIComponent>(const std::u16string& text)> text;
};

}  // namespace cw::mainwindow
