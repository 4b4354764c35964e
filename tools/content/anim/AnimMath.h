// Small vector, rotation and trigonometry helpers for the animation generator.
//
// The generator must write the same bytes on every build (release, sanitizer, g++ or clang), so
// the trigonometric functions here are plain polynomial code on doubles instead of the C
// library's, whose last bit may differ between builds and constant folding.
#pragma once

#include <cstdint>

namespace anim {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

double Sin(double x);
double Cos(double x);
double Atan2(double y, double x);
double Acos(double x);
double Sqrt(double x);
// Round half away from zero.
int64_t Round(double x);

struct Vec3 {
    double x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    double Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 Cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double Length() const { return Sqrt(Dot(*this)); }
};

// 3x3 rotation, m[row][col]; applied to column vectors.
struct Mat3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    static Mat3 Identity() { return Mat3(); }
    static Mat3 FromColumns(const Vec3& a, const Vec3& b, const Vec3& c);
    static Mat3 RotX(double deg);
    static Mat3 RotY(double deg);
    static Mat3 RotZ(double deg);
    Mat3 operator*(const Mat3& o) const;
    Vec3 operator*(const Vec3& v) const;
    Mat3 Transposed() const;
    Vec3 Column(int c) const { return {m[0][c], m[1][c], m[2][c]}; }
};

struct Transform {
    Mat3 r{};
    Vec3 p{};
    Vec3 Apply(const Vec3& v) const { return r * v + p; }
};

}  // namespace anim
