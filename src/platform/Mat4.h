#pragma once
// A 4 × 4 matrix, column-major as GL reads it. World space is the engine's left-handed y-up
// space; View() turns it into GL's right-handed eye space.
#include "platform/Math.h"

namespace platform {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vector3 t);
    static Mat4 Scale(Vector3 s);
    static Mat4 Rotation(Quaternion q);
    // Translation × rotation × scale.
    static Mat4 TRS(Vector3 t, Quaternion q, Vector3 s);
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    // The view of a camera at pos with rotation rot (looking along its +z).
    static Mat4 View(Vector3 pos, Quaternion rot);

    Mat4 operator*(const Mat4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;  // with the perspective divide
    // x, y, z, w of m × (p, 1).
    void Transform4(Vector3 p, float out[4]) const;
};

}  // namespace platform
