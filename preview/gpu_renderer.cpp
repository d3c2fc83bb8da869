/*
 * Draws the preview with OpenGL 3.3 core into an offscreen framebuffer and reads it back as a
 * QImage. Create makes the context and surface, refuses GLES, older versions and, when asked,
 * software renderers, then builds two shader programs and two nearest-filtered textures held in
 * Gl. Every Render goes through Frame, which makes the context current, sizes the framebuffer,
 * clears, runs the draw callback, reads the pixels back and releases the context. Each draw puts
 * its vertex data in a texture and issues triangles with no vertex attributes; the grid texture is
 * uploaded again only when the grid's serial changes.
 */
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
  // A missing resource yields empty source, so the shader fails to compile and Build returns
  // false, making Create return null instead of throwing.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

struct GpuRenderer::Gl {
  QOffscreenSurface Surface;
  QOpenGLContext Context;
  QOpenGLShaderProgram Program;      // 8-bit maps
  QOpenGLShaderProgram GridProgram;  // draw grids, as float maps
  QOpenGLVertexArrayObject NoAttributes;  // empty, but a core-profile draw needs one bound
  QString Renderer;  // GL_RENDERER
  GLuint Map = 0;
  GLuint GridMap = 0;
  // Starts at 0, which no grid made by Sized carries since its serials start at 1, so the first
  // such grid is always uploaded.
  uint64_t UploadedGrid = 0;  // the Serial of the draw grid GridMap holds
  std::unique_ptr<QOpenGLFramebufferObject> Target;

  // GL objects go while their context is current, before the context itself.
  ~Gl() {
    // GL deletes need this context current; when it was never created or cannot be made current,
    // the method returns without issuing any.
    if (!Context.isValid() || !Context.makeCurrent(&Surface)) return;
    Target.reset();
    if (Map != 0) Context.extraFunctions()->glDeleteTextures(1, &Map);
    if (GridMap != 0) Context.extraFunctions()->glDeleteTextures(1, &GridMap);
    NoAttributes.destroy();
    Program.removeAllShaders();
    GridProgram.removeAllShaders();
    Context.doneCurrent();
  }

  bool Build() {
    // Both programs link the same surface.frag and differ only in their vertex shader; Build runs
    // inside Create while the context is current, so the texture names belong to it.
    if (!Link(Program, ":/shaders/position_map.vert") || !Link(GridProgram, ":/shaders/position_map_grid.vert") ||
        !NoAttributes.create())
      return false;
    Map = NearestTexture();
    GridMap = NearestTexture();
    return true;
  }

  static bool Link(QOpenGLShaderProgram& program, const QString& vertexShader) {
    return program.addShaderFromSourceCode(QOpenGLShader::Vertex, ShaderSource(vertexShader)) &&
           program.addShaderFromSourceCode(QOpenGLShader::Fragment, ShaderSource(":/shaders/surface.frag")) &&
           program.link();
  }

  // Leaves the new texture bound to GL_TEXTURE_2D; each Render binds its own texture again before
  // uploading.
  GLuint NearestTexture() {
    QOpenGLExtraFunctions* gl = Context.extraFunctions();
    GLuint texture = 0;
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter wants mipmaps; without them texelFetch would read 0 everywhere.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
  }

  // No vertex buffer is bound, so the vertex shader has only the vertex index and the uniforms,
  // with the map on unit 0, to place each vertex.
  void Draw(QOpenGLShaderProgram& program, const Camera& camera, int vertices) {
    QOpenGLExtraFunctions* f = Context.extraFunctions();
    f->glEnable(GL_DEPTH_TEST);
    f->glDisable(GL_CULL_FACE);  // two-sided: the inside of an open vessel shows
    program.bind();
    SetSceneUniforms(program, camera);
    NoAttributes.bind();
    f->glDrawArrays(GL_TRIANGLES, 0, vertices);
    NoAttributes.release();
    program.release();
  }
};

void SetSceneUniforms(QOpenGLShaderProgram& program, const Camera& camera) {
  // Each Render selects GL_TEXTURE0 and binds its texture there before Draw, which is the unit
  // this sampler reads.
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

// Matched as a substring anywhere in GL_RENDERER without regard to case, so a longer renderer
// string containing one of these names still counts.
bool IsSoftwareOpenGl(const QString& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
  return false;
}

GpuRenderer::GpuRenderer(std::unique_ptr<Gl> gl) : gl_(std::move(gl)) {}
GpuRenderer::~GpuRenderer() = default;

std::unique_ptr<GpuRenderer> GpuRenderer::Create(Software software) {
  auto gl = std::make_unique<Gl>();
  gl->Context.setFormat(CoreFormat());
  // Creation can succeed with a lower version or an ES context than the format asked for, so both
  // are checked and refused here.
  if (!gl->Context.create() || gl->Context.isOpenGLES() || gl->Context.format().version() < qMakePair(3, 3))
    return nullptr;
  gl->Surface.setFormat(gl->Context.format());
  // The surface takes the context's actual format so makeCurrent can pair the two.
  gl->Surface.create();
  if (!gl->Surface.isValid() || !gl->Context.makeCurrent(&gl->Surface)) return nullptr;
  gl->Renderer = QString::fromLatin1(reinterpret_cast<const char*>(gl->Context.functions()->glGetString(GL_RENDERER)));
  // Before the shaders are built: a refused renderer should cost no more than its context.
  const bool built = !(software == Software::Refuse && IsSoftwareOpenGl(gl->Renderer)) && gl->Build();
  // Released whether or not the build succeeded; on failure, gl going out of scope runs ~Gl, which
  // makes the context current again to delete what Build made.
  gl->Context.doneCurrent();
  if (!built) return nullptr;
  return std::unique_ptr<GpuRenderer>(new GpuRenderer(std::move(gl)));
}

QString GpuRenderer::OpenGlRenderer() const { return gl_->Renderer; }

QImage GpuRenderer::Frame(QSize size, const std::function<void()>& draw) {
  Gl& gl = *gl_;
  QImage picture(size, QImage::Format_RGB32);
  // An empty size or a context that cannot be made current still returns a picture of the asked
  // size, filled with the background colour.
  if (size.isEmpty() || !gl.Context.makeCurrent(&gl.Surface)) {
    picture.fill(PixelOf(kBackgroundColour));
    return picture;
  }
  QOpenGLExtraFunctions* f = gl.Context.extraFunctions();
  // Kept between frames and remade only when the size changes, always with a depth attachment for
  // the depth test Draw enables.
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
  draw();

  // Read straight into the picture as 0xAARRGGBB words, its own pixel layout; GL's rows run bottom-up.
  f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Alignment 4 suits 4-byte pixels: a row of width w is 4w bytes, the same as the picture's RGB32
  // rows, so the read fills picture.bits() with no gaps between rows.
  f->glReadPixels(0, 0, size.width(), size.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, picture.bits());
  gl.Target->release();
  gl.Context.doneCurrent();
  // Flipping the moved picture turns GL's bottom-up rows into top-down order.
  return std::move(picture).mirrored(false, true);
}

QImage GpuRenderer::Render(const Texture& map, const OrbitView& view, QSize size) {
  return Frame(size, [&] {
    // When the count is 0 nothing is uploaded or drawn, and Frame still returns the cleared
    // background.
    const int vertices = SurfaceVertexCount(map.Height);
    if (vertices == 0) return;
    QOpenGLExtraFunctions* f = gl_->Context.extraFunctions();
    f->glActiveTexture(GL_TEXTURE0);
    f->glBindTexture(GL_TEXTURE_2D, gl_->Map);
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // texels are packed 3-byte records
    // The map goes up on every frame with no serial check, unlike the grid path; its 3-byte Rgb
    // records go up as GL_RGB bytes.
    f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, map.Width, map.Height, 0, GL_RGB, GL_UNSIGNED_BYTE, map.Pixels.data());
    gl_->Draw(gl_->Program, CameraFor(view, size), vertices);
  });
}

QImage GpuRenderer::Render(const DrawGrid& grid, const OrbitView& view, QSize size) {
  static_assert(sizeof(QVector3D) == 3 * sizeof(float), "positions upload as packed float triples");
  return Frame(size, [&] {
    const int vertices = GridVertexCount(grid.Columns, grid.Rows);
    if (vertices == 0) return;
    QOpenGLExtraFunctions* f = gl_->Context.extraFunctions();
    f->glActiveTexture(GL_TEXTURE0);
    f->glBindTexture(GL_TEXTURE_2D, gl_->GridMap);
    // An orbit redraws one grid many times: it goes up once.
    if (gl_->UploadedGrid != grid.Serial) {
      // Each texel is three 4-byte floats, so every row is a multiple of 4 bytes and alignment 4
      // needs no padding.
      f->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      // Only positions are uploaded, one texel per vertex, Columns wide and Rows high in IndexOf's
      // row-major order; Normals stay on the CPU side.
      f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB32F, grid.Columns, grid.Rows, 0, GL_RGB, GL_FLOAT, grid.Positions.data());
      gl_->UploadedGrid = grid.Serial;
    }
    // Drawn on every call even when nothing was uploaded, using the camera for this frame's view
    // and size.
    gl_->Draw(gl_->GridProgram, CameraFor(view, size), vertices);
  });
}

}  // namespace korvel
