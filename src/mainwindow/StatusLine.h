#pragma once

#include <memory>
#include <vector>

#include "base/Signal.h"
#include "ui/core/UIComponent.h"

namespace cw::controller {
class CratewrightController;
}
namespace cw::model {
class CratewrightModel;
}
namespace cw::ui {
class Label;
}

namespace cw::mainwindow {

class ContentItemGridView;

// The line under the grid: how many items the bank holds and how large their sources are
// ("97 items, 312 MB"), or, with rows selected, the selection's own count and size
// ("3 of 97 items selected, 12.4 MB"). While a filter hides rows it counts the shown ones
// ("12 of 97 items shown, 40 MB"; "3 selected, 12 of 97 items shown, 12.4 MB").
class StatusLine : public ui::UIComponent {
public:
    static std::shared_ptr<StatusLine> create();
    StatusLine();

    void setup(std::shared_ptr<model::CratewrightModel> model,
               std::shared_ptr<controller::CratewrightController> controller,
               std::shared_ptr<ContentItemGridView> grid);

    const std::shared_ptr<ui::Label>& label() const { return label_; }
    // Counts and sums again (the grid's rows and selection, the sources' sizes).
    void refresh();

private:
    void build();
    std::shared_ptr<model::CratewrightModel> model_;
    std::shared_ptr<controller::CratewrightController> controller_;
    std::weak_ptr<ContentItemGridView> grid_;
    std::shared_ptr<ui::Label> label_;
    std::vector<base::ScopedConnection> connections_;
};

}  // namespace cw::mainwindow
