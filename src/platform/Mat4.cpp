/*
 * Builds and applies transforms for column vectors, so in a product the right-hand matrix acts
 * first: projection * view * model. Each builder starts from the identity a new Mat4 holds and
 * writes just the entries that differ; translation lands in m[12] to m[14], the last column.
 */
#include "platform/Mat4.h"

#include <cmath>

namespace platform {

Mat4 Mat4::Translation(Vector3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Scale(Vector3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Expects a unit quaternion: nothing here normalises it, and another length would distort the
// result.
Mat4 Mat4::Rotation(Quaternion q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Mat4 r;
    r.at(0, 0) = 1 - 2 * (y * y + z * z);
    r.at(0, 1) = 2 * (x * y - z * w);
    r.at(0, 2) = 2 * (x * z + y * w);
    r.at(1, 0) = 2 * (x * y + z * w);
    r.at(1, 1) = 1 - 2 * (x * x + z * z);
    r.at(1, 2) = 2 * (y * z - x * w);
    r.at(2, 0) = 2 * (x * z - y * w);
    r.at(2, 1) = 2 * (y * z + x * w);
    r.at(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

Mat4 Mat4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Mat4 r = Rotation(q);
    // Scaling the columns equals Rotation * Scale without a full product, so scale acts along the
    // object's own axes.
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.at(0, 0) = 2 / (r - l);
    o.at(1, 1) = 2 / (t - b);
    o.at(2, 2) = -2 / (f - n);
    o.at(0, 3) = -(r + l) / (r - l);
    o.at(1, 3) = -(t + b) / (t - b);
    o.at(2, 3) = -(f + n) / (f - n);
    return o;
}

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
    const float c = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    Mat4 p;
    p.at(0, 0) = c / aspect;
    p.at(1, 1) = c;
    // Depth n maps to -1 and f to 1: with n = 1, f = 3 the entries are -2 and -3, so z = -3 gives
    // (6 - 3) / 3 = 1.
    p.at(2, 2) = (f + n) / (n - f);
    p.at(2, 3) = 2 * f * n / (n - f);
    p.at(3, 2) = -1;
    // Clears the identity's 1, leaving w = -z for the perspective divide.
    p.at(3, 3) = 0;
    return p;
}

Mat4 Mat4::View(Vector3 pos, Quaternion rot) {
    // Inverse of the camera's placement, then z flipped: the camera looks along its +z, GL's
    // eye looks along -z.
    Mat4 inv = Rotation(Quaternion::Inverse(rot));
    // The inverse moves by -pos before it rotates, so the offset must be rotated too.
    Vector3 t = Quaternion::Inverse(rot) * -pos;
    inv.m[12] = t.x;
    inv.m[13] = t.y;
    inv.m[14] = t.z;
    for (int col = 0; col < 4; ++col) inv.at(2, col) = -inv.at(2, col);
    return inv;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

void Mat4::Transform4(Vector3 p, float out[4]) const {
    for (int row = 0; row < 4; ++row)
        out[row] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
}

Vector3 Mat4::MultiplyPoint(Vector3 p) const {
    float v[4];
    Transform4(p, v);
    // Keeps the divisor from being zero for points level with the eye.
    const float w = std::fabs(v[3]) > 1e-8f ? v[3] : 1e-8f;
    return {v[0] / w, v[1] / w, v[2] / w};
}

}  // namespace platform
