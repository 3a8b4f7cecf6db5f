/*
 * Sets the step range and default components after a load, unless a contour component other than 0
 * is already chosen.
 */
#include "results/PostData.h"

namespace postProcessor {

int CPostData::ResetAnimationRange() {
    if (m_contourComponent != 0)
        return 0;
    m_userRange = 0;
    m_visibleMaterialRange = 0;
    if (m_stepCount <= 0)
        return 0;
    m_firstStep = 0;
    m_lastStep = m_stepCount - 1;
    if (m_componentCount >= 4) {
        m_vectorComponentX = 0;
        m_vectorComponentY = 1;
        m_vectorComponentZ = 2;
        m_contourComponent = 3;
        return 1;
    }
    if (m_componentCount == 1) {
        m_contourComponent = 0;
        return 1;
    }
    // With none, two or three components the step range is already set, but no component is
    // chosen.
    return 0;
}

} // namespace postProcessor
