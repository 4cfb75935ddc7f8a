#pragma once
// The ES 3.0 device's end of transform-feedback skinning at its destruction.

// Deletes the skinning programs and the shared fragment shader, empties the skin queue and frees the
// staging arrays.
void DeleteTransformFeedbackSkinning();
