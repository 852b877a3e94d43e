<?xml version="1.0" encoding="UTF-8"?>
<!-- The detail panel of a wanted advert: its phones and what is wanted. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/*">
    <adapters>
      <adapter control="cbPhones" id="0">
        <item id="0" caption="{phones}"/>
      </adapter>
      <adapter control="mmComment">
        <xsl:attribute name="text">
          <xsl:value-of select="wish"/>
          <xsl:if test="string(cm_fmt)">. <xsl:value-of select="cm_fmt"/></xsl:if>
        </xsl:attribute>
      </adapter>
      <!-- The sale mark kept for the advert in the local-edit layer: the index of the box's item. -->
      <adapter control="cbSaleMark">
        <xsl:attribute name="id">
          <xsl:choose>
            <xsl:when test="sale_mark = 1 or sale_mark = 2 or sale_mark = 3"><xsl:value-of select="number(sale_mark)"/></xsl:when>
            <xsl:otherwise>0</xsl:otherwise>
          </xsl:choose>
        </xsl:attribute>
      </adapter>
    </adapters>
  </xsl:template>
</xsl:stylesheet>
