#pragma once

namespace cw::tasks {

// What a hop onto the user-interface thread calls. Hops hold it weakly, so one whose owner has
// gone away in the meantime is skipped.
class MediatorCallback {
public:
    virtual ~MediatorCallback() = default;
    virtual void invoke() = 0;
};

// Forwards invoke() to the object that owns it; the owner holds the only strong reference.
template <typename Owner>
class OwnerMediator final : public MediatorCallback {
public:
    explicit OwnerMediator(Owner& owner) : owner_(owner) {}
    void invoke() override { owner_.invokeFromMediator(); }

private:
    Owner& owner_;
};

}  // namespace cw::tasks
