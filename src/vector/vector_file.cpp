/*
 * One recorder and one white plane serve all visible curves, and the finished recording is encoded
 * whole in memory before Commit. A bad name, an unready file, a stop or a failed encoding returns
 * earlier.
 */
#include "vector/vector_file.h"

#include <optional>

#include "plane/draw2d.h"
#include "session/safe_file.h"
#include "vector/picture_recorder.h"
#include "vector/vector_writer.h"

std::string SaveVectorPicture(const TSession& session, const std::string& path, int threads, std::stop_token stop,
                              const TVectorProgress& progress, const TVectorLayer* over) {
  const std::optional<TVectorFormat> format = VectorFormatOf(path);
  if (!format) return "cannot write '" + path + "': the file name must end in .svg or .pdf";
  TSafeFile file(path);
  if (!file.Ready()) return file.Problem();
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(session.Width, session.Height);
  Draw2D.FillPlane(255, 255, 255);
  TPictureRecorder recorder;
  int drawn = 0;
  for (const TCurve& curve : session.Curves) {
    if (!curve.Visible) continue;
    // Captures drawn by value, so hidden curves take no number: with the second of three hidden,
    // the callbacks report 0 and 1.
    if (progress) recorder.RowsDone = [&progress, drawn](int rows) { progress(drawn, rows); };
    recorder.Draw(Draw2D, curve, session.Window, threads, stop);
    if (stop.stop_requested()) return "'" + path + "' not written: stopped";
    ++drawn;
  }
  TVectorPicture picture = recorder.Picture();
  if (over) picture.Layers.push_back(*over);
  const std::string bytes = EncodeVectorPicture(picture, *format);
  // Empty bytes signal failure; committing them would put an empty file at the path.
  if (bytes.empty()) return "cannot write '" + path + "': the picture could not be encoded";
  if (!file.Commit(bytes)) return file.Problem();
  return {};
}
