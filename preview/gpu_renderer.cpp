#include "preview/gpu_renderer.h"

#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>

#include "preview/lighting.h"
#include "preview/surface_mesh.h"

namespace korvel {
namespace {

QSurfaceFormat CoreFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  return format;
}

QByteArray ShaderSource(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

struct GpuRenderer::Gl {
  QOffscreenSurface Surface;
  QOpenGLContext Context;
  QOpenGLShaderProgram Program;
  QOpenGLVertexArrayObject NoAttributes;  // empty, but a core-profile draw needs one bound
  GLuint Map = 0;
  std::unique_ptr<QOpenGLFramebufferObject> Target;

  // GL objects go while their context is current, before the context itself.
  ~Gl() {
    if (!Context.isValid() || !Context.makeCurrent(&Surface)) return;
    Target.reset();
    if (Map != 0) Context.extraFunctions()->glDeleteTextures(1, &Map);
    NoAttributes.destroy();
    Program.removeAllShaders();
    Context.doneCurrent();
  }

  bool Build() {
    if (!Program.addShaderFromSourceCode(QOpenGLShader::Vertex, ShaderSource(":/shaders/position_map.vert")) ||
        !Program.addShaderFromSourceCode(QOpenGLShader::Fragment, ShaderSource(":/shaders/surface.frag")) ||
        !Program.link() || !NoAttributes.create())
      return false;
    QOpenGLExtraFunctions* gl = Context.extraFunctions();
    gl->glGenTextures(1, &Map);
    gl->glBindTexture(GL_TEXTURE_2D, Map);
    // The default minifying filter wants mipmaps; without them texelFetch would read 0 everywhere.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
  }
};

void SetSceneUniforms(QOpenGLShaderProgram& program, const Camera& camera) {
  program.setUniformValue("positionMap", 0);  // texture unit 0
  program.setUniformValue("modelViewProjection", camera.ViewProjection);
  program.setUniformValue("eyePosition", camera.Eye);
  program.setUniformValue("towardKeyLight", kTowardKeyLight);
  program.setUniformValue("towardFillLight", kTowardFillLight);
  program.setUniformValue("keyLightColour", kKeyLightColour);
  program.setUniformValue("fillLightColour", kFillLightColour);
  program.setUniformValue("ambientColour", kAmbientColour);
  program.setUniformValue("surfaceColour", kSurfaceColour);
}

GpuRenderer::GpuRenderer(std::unique_ptr<Gl> gl) : gl_(std::move(gl)) {}
GpuRenderer::~GpuRenderer() = default;

std::unique_ptr<GpuRenderer> GpuRenderer::Create() {
  auto gl = std::make_unique<Gl>();
  gl->Context.setFormat(CoreFormat());
  if (!gl->Context.create() || gl->Context.isOpenGLES() || gl->Context.format().version() < qMakePair(3, 3))
    return nullptr;
  gl->Surface.setFormat(gl->Context.format());
  gl->Surface.create();
  if (!gl->Surface.isValid() || !gl->Context.makeCurrent(&gl->Surface)) return nullptr;
  const bool built = gl->Build();
  gl->Context.doneCurrent();
  if (!built) return nullptr;
  return std::unique_ptr<GpuRenderer>(new GpuRenderer(std::move(gl)));
}

QImage GpuRenderer::Render(const Texture& map, const OrbitView& view, QSize size) {
  Gl& gl = *gl_;
  QImage picture(size, QImage::Format_RGB32);
  if (size.isEmpty() || !gl.Context.makeCurrent(&gl.Surface)) {
    picture.fill(PixelOf(kBackgroundColour));
    return picture;
  }
  QOpenGLExtraFunctions* f = gl.Context.extraFunctions();
  if (!gl.Target || gl.Target->size() != size)
    gl.Target = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::Depth);
  if (!gl.Target->bind()) {  // larger than the driver can draw
    gl.Context.doneCurrent();
    picture.fill(PixelOf(kBackgroundColour));
    return picture;
  }
  f->glViewport(0, 0, size.width(), size.height());
  f->glClearColor(kBackgroundColour.x(), kBackgroundColour.y(), kBackgroundColour.z(), 1.0f);
  f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const int vertices = SurfaceVertexCount(map.Height);
  if (vertices > 0) {
    f->glActiveTexture(GL_TEXTURE0);
    f->glBindTexture(GL_TEXTURE_2D, gl.Map);
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // texels are packed 3-byte records
    f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, map.Width, map.Height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                    map.Pixels.data());
    f->glEnable(GL_DEPTH_TEST);
    f->glDisable(GL_CULL_FACE);  // two-sided: the inside of an open vessel shows

    gl.Program.bind();
    SetSceneUniforms(gl.Program, CameraFor(view, size));
    gl.NoAttributes.bind();
    f->glDrawArrays(GL_TRIANGLES, 0, vertices);
    gl.NoAttributes.release();
    gl.Program.release();
  }

  // Read straight into the picture as 0xAARRGGBB words, its own pixel layout; GL's rows run bottom-up.
  f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  f->glReadPixels(0, 0, size.width(), size.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, picture.bits());
  gl.Target->release();
  gl.Context.doneCurrent();
  return std::move(picture).mirrored(false, true);
}

}  // namespace korvel
