"""matplotlib placeholder"""
