#pragma once

#include <boost/property_tree/ptree.hpp>

#include "model/CratewrightModel.h"

namespace cw::controller {

// The model as a property tree, the form of project and state files: the bank's texts, autoId,
// the header image path and the items, every value as text. The state file also carries the
// project path and the edited flag.
class ProjectTree {
public:
    static boost::property_tree::ptree write(const model::CratewrightModel& model, bool stateMode);

    // Applies the tree to the model member by member, each taking effect before the next is
    // read. Throws the tree's "No such node (key)" error for a missing required member; the
    // model then keeps what was applied, and its item list holds the items read completely.
    static void read(model::CratewrightModel& model, const boost::property_tree::ptree& tree,
                     bool stateMode);
};

}  // namespace cw::controller
