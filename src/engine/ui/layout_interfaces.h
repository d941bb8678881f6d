#pragma once
// The two roles in automatic layout. A layout element reports the sizes it wants (text, images,
// layout groups, layout elements); a layout controller sets sizes and positions (layout groups set
// their children's, fitters their own). The layout pass asks elements bottom-up and lets controllers
// act top-down, widths first, then heights (so a height may depend on a width, as wrapped text's
// does). A size of -1 means "no opinion". Main thread only.

namespace hollin::engine::ui {

struct ILayoutElement {
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    /// Of several elements on one object with an opinion, the highest priority wins.
    virtual int layoutPriority() const { return 0; }
};

struct ILayoutController {
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    /// Self controllers (fitters) act on their own rectangle, before the object's group acts on the
    /// children.
    virtual bool ControlsSelf() const { return false; }
};

}  // namespace hollin::engine::ui
