// Linked into the game's code (emcc --js-library): how many drawing-buffer pixels the canvas has
// per CSS pixel. SDL sizes the canvas's drawing buffer to its CSS size times this ratio, and keeps
// the CSS size following the viewport.
//
// The game draws a 1920x1080 reference frame, so a drawing buffer larger than that adds only
// sharper text while every frame costs its pixels to fill: a phone at a device pixel ratio of 3
// would fill three times the pixels of the reference frame. The ratio is therefore the device's,
// lowered where needed so that the drawing buffer fits within the reference frame's size, with
// the canvas's aspect; the browser scales the buffer to the screen. Window, mouse and touch
// positions stay in CSS pixels, so nothing else changes.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__proxy: 'sync',
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var device = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1;
    var canvas = Module['canvas'];
    if (!canvas) return device;
    var box = canvas.getBoundingClientRect();
    if (!(box.width > 0 && box.height > 0)) return device;
    var fit = Math.min(1920 / box.width, 1080 / box.height);
    // SDL keeps the ratio in single precision and truncates the product: the margin makes the
    // capped side come out at its full size, never a pixel short (and never a pixel over).
    return fit < device ? fit * (1 + 1e-6) : device;
  },
});
