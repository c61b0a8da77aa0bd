// The shader example's post effect, an old screen: the picture in a sepia tone, its red taken
// from the pixel to the left, as a worn tube's colours slip apart, and every other row of pixels
// darker, as between the lines of a television. pixel is the position on the target, y
// downwards, so row 0 at the top stays bright. imageTexelSize is one pixel of the image in uv:
// the render image's texture is larger than the window. Left of the first column the texture
// repeats its edge.
uniform float lineBrightness;  // the darker rows' share of the light, from 0 to 1

vec4 effect(vec4 color, sampler2D image, vec2 uv, vec2 pixel) {
  vec3 c = texture2D(image, uv).rgb;
  c.r = texture2D(image, uv - vec2(imageTexelSize.x, 0.0)).r;
  c *= color.rgb;
  vec3 sepia = vec3(dot(c, vec3(0.393, 0.769, 0.189)), dot(c, vec3(0.349, 0.686, 0.168)),
                    dot(c, vec3(0.272, 0.534, 0.131)));
  if (mod(floor(pixel.y), 2.0) == 1.0) sepia *= lineBrightness;
  return vec4(sepia, color.a);
}
