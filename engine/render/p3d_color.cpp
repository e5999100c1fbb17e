// Colour and material converters of the p3d messages.
#include "render/p3d_color.h"
#include "render/color.pb.h"
#include "render/effect_3d.h"
#include "render/material.pb.h"

namespace CV50 {

// Copies colours and materials field by field between engine values and protobuf messages. Both
// float-colour overloads go through TColor32, so a float colour keeps one byte per channel in the
// message. The material functions hand each colour to whichever overload matches its field's type.
void ReadColorFromProto(const CvProtoBuf::Color& message, TColor32& color)
{
    color.value = message.argb();
}

void ReadColorFromProto(const CvProtoBuf::Color& message, TColor& color)
{
    TColor32 packed;
    ReadColorFromProto(message, packed);
    color.Init(packed);
}

void WriteColorToProto(const TColor32& color, CvProtoBuf::Color& message)
{
    message.set_argb(color.value);
}

void WriteColorToProto(const TColor& color, CvProtoBuf::Color& message)
{
    WriteColorToProto(TColor32(color), message);
}

void ReadMaterialFromProto(const CvProtoBuf::Material& message, TMaterial& material)
{
    // An unset submessage reads as protobuf's default instance, so all four colours are
    // overwritten and none keeps its earlier value.
    ReadColorFromProto(message.diffuse(), material.mDiffuse);
    ReadColorFromProto(message.ambient(), material.mAmbient);
    ReadColorFromProto(message.specular(), material.mSpecular);
    ReadColorFromProto(message.emittance(), material.mEmission);
    material.mShininess = message.shininess();
}

void WriteMaterialToProto(const TMaterial& material, CvProtoBuf::Material& message)
{
    // Each mutable_ accessor creates its submessage, so a written material carries all four
    // colours, even zero ones.
    WriteColorToProto(material.mDiffuse, *message.mutable_diffuse());
    WriteColorToProto(material.mEmission, *message.mutable_emittance());
    WriteColorToProto(material.mAmbient, *message.mutable_ambient());
    WriteColorToProto(material.mSpecular, *message.mutable_specular());
    message.set_shininess(material.mShininess);
}

} // namespace CV50
