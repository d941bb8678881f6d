/*
 * Resizes a line's point list and reads or writes single points, checking the arguments before
 * they reach the vector, whose operator[] makes no promise to check its index.
 */
#include "engine/spatial/line_renderers.h"

#include <stdexcept>
#include <string>

namespace hollin::engine {

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) throw std::invalid_argument("LineRenderer.positionCount cannot be below 0");
    // The check above must come first: a negative count cast to size_t would become a huge size.
    positions.resize(static_cast<size_t>(count));
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("LineRenderer.SetPosition: index " + std::to_string(index) +
                                " is out of range");
    positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("LineRenderer.GetPosition: index " + std::to_string(index) +
                                " is out of range");
    return positions[static_cast<size_t>(index)];
}

}  // namespace hollin::engine
